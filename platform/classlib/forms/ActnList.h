#pragma once

#include "platform/classlib/core/Components.h"
#include "platform/classlib/core/Events.h"
#include "platform/classlib/forms/Menus.h"

#include <string>
#include <vector>

class TActionList;
class TBasicAction;

// Ties a client (a control, a menu item, a button description) to an action; the action unlinks
// them all when it goes.
class TBasicActionLink : public TObject {
    CLASSLIB_DECLARE_CLASS;

    TBasicActionLink() = default;
    ~TBasicActionLink() override;
    TBasicActionLink(const TBasicActionLink&) = delete;
    TBasicActionLink& operator=(const TBasicActionLink&) = delete;

    [[nodiscard]] TBasicAction* Action() const { return m_action; }
    void SetAction(TBasicAction* action);
    // Runs the action for the client: true when it was run.
    bool Execute(TObject* target);

private:
    TBasicAction* m_action = nullptr;
};

// A command that clients share. Execute runs OnExecute.
class TBasicAction : public TComponent {
    CLASSLIB_DECLARE_CLASS;

    explicit TBasicAction(TComponent* owner);
    ~TBasicAction() override;

    // Runs OnExecute; false when there is none.
    virtual bool Execute();
    // Runs the action on behalf of a target (the client's control).
    virtual bool ExecuteTarget(TObject* target);
    // Brings the action's state up to date with what it acts on: OnUpdate when there is one, else
    // the focused control when it takes the action (CM_ACTIONUPDATE). True when one of them did.
    virtual bool Update();

    // The list the action belongs to, which frees it; null when it is in none.
    [[nodiscard]] TActionList* ActionList() const { return m_actionList; }
    void SetActionList(TActionList* list);

    [[nodiscard]] const TNotifyEvent& OnExecute() const { return m_onExecute; }
    void SetOnExecute(const TNotifyEvent& handler) { m_onExecute = handler; }
    [[nodiscard]] const TNotifyEvent& OnUpdate() const { return m_onUpdate; }
    void SetOnUpdate(const TNotifyEvent& handler) { m_onUpdate = handler; }

protected:
    [[nodiscard]] const std::vector<TBasicActionLink*>& Clients() const { return m_clients; }

private:
    friend class TBasicActionLink;

    std::vector<TBasicActionLink*> m_clients;
    TNotifyEvent m_onExecute;
    TNotifyEvent m_onUpdate;
    TActionList* m_actionList = nullptr;
};

// A form's list of actions: it frees the actions it holds when it goes, and UpdateActions brings
// each up to date, as the application does whenever its message queue runs empty.
class TActionList : public TComponent {
    CLASSLIB_DECLARE_CLASS;

    explicit TActionList(TComponent* owner) : TComponent(owner) {}
    ~TActionList() override;
    TActionList(const TActionList&) = delete;
    TActionList& operator=(const TActionList&) = delete;

    [[nodiscard]] int ActionCount() const { return static_cast<int>(m_actions.size()); }
    [[nodiscard]] TBasicAction* Actions(int index) const { return m_actions.at(static_cast<std::size_t>(index)); }
    void UpdateActions();

private:
    friend class TBasicAction;

    std::vector<TBasicAction*> m_actions;
};

// Updates the actions of every action list `owner` owns (a form's).
void UpdateActionLists(const TComponent& owner);
// Hands the action to this thread's focused control, when it is a control, as `msg`
// (CM_ACTIONUPDATE or CM_ACTIONEXECUTE): true when the control took it.
[[nodiscard]] bool FocusedControlTakes(UINT msg, TBasicAction& action);

class TActionLink;

// An action with the state its clients show: enabled, hint, short cut, visibility, checked state
// and image. Changing one passes the new value to every client whose own value still follows the
// action.
class TCustomAction : public TBasicAction {
    CLASSLIB_DECLARE_CLASS;

    explicit TCustomAction(TComponent* owner);

    [[nodiscard]] bool Enabled() const { return m_enabled; }
    void SetEnabled(bool value);
    [[nodiscard]] const std::string& Hint() const { return m_hint; }
    void SetHint(const std::string& value);
    [[nodiscard]] TShortCut ShortCut() const { return m_shortCut; }
    void SetShortCut(TShortCut value);
    [[nodiscard]] bool Visible() const { return m_visible; }
    void SetVisible(bool value);
    [[nodiscard]] bool Checked() const { return m_checked; }
    void SetChecked(bool value);
    [[nodiscard]] int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int value);

    // A disabled action does not run.
    bool Execute() override;
    // An enabled action that nothing brought up to date stays enabled only when it has an
    // OnExecute to run.
    bool Update() override;

private:
    template <class Apply>
    void ForEachActionLink(Apply apply);

    bool m_enabled = true;
    std::string m_hint;
    TShortCut m_shortCut = scNone;
    bool m_visible = true;
    bool m_checked = false;
    int m_imageIndex = -1;
};

class TAction : public TCustomAction {
    CLASSLIB_DECLARE_CLASS;

    using TCustomAction::TCustomAction;
};

// The link of a client that shows an action's state. A descendant says, per property, whether the
// client's value still follows the action (it does while both are equal) and how to set it.
class TActionLink : public TBasicActionLink {
    CLASSLIB_DECLARE_CLASS;

    TActionLink() = default;

    [[nodiscard]] virtual bool IsEnabledLinked() const;
    [[nodiscard]] virtual bool IsHintLinked() const;
    [[nodiscard]] virtual bool IsShortCutLinked() const;
    [[nodiscard]] virtual bool IsVisibleLinked() const;
    [[nodiscard]] virtual bool IsCheckedLinked() const;
    [[nodiscard]] virtual bool IsImageIndexLinked() const;
    virtual void SetEnabled(bool) {}
    virtual void SetHint(const std::string&) {}
    virtual void SetShortCut(TShortCut) {}
    virtual void SetVisible(bool) {}
    virtual void SetChecked(bool) {}
    virtual void SetImageIndex(int) {}

protected:
    [[nodiscard]] TCustomAction* CustomAction() const { return dynamic_cast<TCustomAction*>(Action()); }
};

// The link of a client whose Enabled, Hint and Visible follow the action while they equal it.
template <class Client>
class TClientActionLink : public TActionLink {
public:
    explicit TClientActionLink(Client& client) : m_client(client) {}

    [[nodiscard]] bool IsEnabledLinked() const override
    {
        return TActionLink::IsEnabledLinked() && m_client.Enabled() == CustomAction()->Enabled();
    }
    [[nodiscard]] bool IsHintLinked() const override
    {
        return TActionLink::IsHintLinked() && m_client.Hint() == CustomAction()->Hint();
    }
    [[nodiscard]] bool IsVisibleLinked() const override
    {
        return TActionLink::IsVisibleLinked() && m_client.Visible() == CustomAction()->Visible();
    }
    void SetEnabled(bool value) override
    {
        if (IsEnabledLinked())
            m_client.SetEnabled(value);
    }
    void SetHint(const std::string& value) override
    {
        if (IsHintLinked())
            m_client.SetHint(value);
    }
    void SetVisible(bool value) override
    {
        if (IsVisibleLinked())
            m_client.SetVisible(value);
    }

protected:
    Client& m_client;
};
