/*
 * Tests TComponent ownership and notification. Deleting an owner frees what it owns. Freeing one
 * component notifies the components registered through FreeNotification, its siblings and its
 * owner, and cross-owner references are cleared. Names are checked and kept unique among siblings,
 * and the csDesigning state is refused. The Watcher subclass logs its own destruction and every
 * opRemove notice it gets into a vector owned by the test, so each test can compare the exact
 * order of events.
 */
#include "FormTestClasses.h"

#include <gtest/gtest.h>

namespace {

// Records what it is told and when it goes, into a shared log.
class Watcher : public TComponent {
public:
    Watcher(TComponent* owner, std::string name, std::vector<std::string>& log) : TComponent(owner), m_log(log)
    {
        SetName(name);
    }
    // While the derived destructor runs, IsDestroying tells whether the owner marked this
    // component before freeing it. A component deleted directly logs "(not marked)".
    ~Watcher() override { m_log.push_back("free " + Name() + (IsDestroying() ? "" : " (not marked)")); }

protected:
    void Notification(TComponent* component, TOperation operation) override
    {
        // The base notification runs first so its own bookkeeping is done before logging. Notices
        // that arrive while the watcher itself is being destroyed are not logged.
        TComponent::Notification(component, operation);
        if (operation == opRemove && !IsDestroying())
            m_log.push_back(Name() + " told " + component->Name() + " goes");
    }

private:
    // Refers to a vector the test owns, so that vector must outlive every watcher writing to it.
    std::vector<std::string>& m_log;
};

TEST(ComponentsTest, OwnerFreesOwnedInReverseOrderAllMarkedDestroying)
{
    std::vector<std::string> log;
    auto* owner = new Watcher(nullptr, "Owner", log);
    new Watcher(owner, "A", log);
    auto* b = new Watcher(owner, "B", log);
    new Watcher(b, "B1", log);
    new Watcher(owner, "C", log);
    // Deleting the owner also frees B1, which is owned by B rather than by the owner.
    delete owner;
    // The owner's own derived part goes first, as C++ destroys; what it owns is marked before
    // anything is freed.
    EXPECT_EQ(log, (std::vector<std::string>{"free Owner (not marked)", "free C", "free B", "free B1", "free A"}));
}

TEST(ComponentsTest, FreeingOneTellsOwnerSiblingsAndFreeNotifiers)
{
    std::vector<std::string> log;
    Watcher form(nullptr, "Form", log);
    Watcher other(nullptr, "Other", log);
    new Watcher(&form, "Sibling", log);
    auto* gone = new Watcher(&form, "Gone", log);
    // Other is neither owner nor sibling of Gone, so only this registration makes it receive the
    // opRemove notice.
    gone->FreeNotification(&other);
    delete gone;
    EXPECT_EQ(form.ComponentCount(), 1);
    // The order is Gone's derived destructor first, then the free-notification list, then
    // siblings, with the owner told last. The owner's count drops from 2 to 1.
    EXPECT_EQ(log, (std::vector<std::string>{"free Gone (not marked)", "Other told Gone goes", "Sibling told Gone goes",
                                             "Form told Gone goes"}));
}

TEST(ComponentsTest, ReferencesAcrossOwnersClearWhenEitherSideGoes)
{
    TComponent formA(nullptr);
    TComponent formB(nullptr);
    auto* control = new TTestControl(&formA);
    auto* buddy = new TTestControl(&formB);
    // SetBuddy registers this control for a free notification on the buddy, and that notification
    // clears the pointer when the buddy is deleted.
    control->SetBuddy(buddy);
    delete buddy;
    EXPECT_EQ(control->Buddy(), nullptr);

    buddy = new TTestControl(&formB);
    control->SetBuddy(buddy);
    delete control; // the buddy must not keep telling a freed component
    delete buddy;
}

TEST(ComponentsTest, NamesAreIdentifiersUniqueAmongSiblings)
{
    TComponent owner(nullptr);
    auto* first = new TComponent(&owner);
    auto* second = new TComponent(&owner);
    first->SetName("Edit1");
    struct Case {
        const char* name;
        const char* message;
    };
    // The first case clashes because names compare without regard to case, so edit1 matches Edit1.
    // The other cases break the identifier rule with a leading digit, a blank or a dot.
    const Case cases[] = {
        {"edit1", "A component named edit1 already exists"},
        {"1Edit", "'1Edit' is not a valid component name"},
        {"Edit 2", "'Edit 2' is not a valid component name"},
        {"Edit.2", "'Edit.2' is not a valid component name"},
    };
    for (const Case& c : cases) {
        try {
            second->SetName(c.name);
            ADD_FAILURE() << c.name;
        } catch (const EComponentError& error) {
            EXPECT_EQ(error.Message(), c.message);
        }
        // A rejected name leaves the previous, empty name in place.
        EXPECT_EQ(second->Name(), "");
    }
    // A name that differs from the component's own name only in case is accepted.
    first->SetName("EDIT1");
    second->SetName("_Edit2");
    EXPECT_EQ(owner.FindComponent("edit1"), first);
    EXPECT_EQ(owner.FindComponent("_EDIT2"), second);
    // An empty name matches nothing, even though unnamed components are owned here.
    EXPECT_EQ(owner.FindComponent(""), nullptr);
}

TEST(ComponentsTest, IndexesAndMovingBetweenOwners)
{
    TComponent owner(nullptr);
    TComponent other(nullptr);
    auto* a = new TComponent(&owner);
    auto* b = new TComponent(&owner);
    EXPECT_EQ(b->ComponentIndex(), 1);
    b->SetComponentIndex(0);
    EXPECT_EQ(owner.Components(0), b);
    // Index 2 is past the two entries, so the lookup throws EListError rather than returning null.
    EXPECT_THROW(static_cast<void>(owner.Components(2)), EListError);
    // InsertComponent takes a away from its current owner, so that owner's list shrinks to one.
    other.InsertComponent(a);
    EXPECT_EQ(a->Owner(), &other);
    EXPECT_EQ(owner.ComponentCount(), 1);
    owner.DestroyComponents();
    EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST(ComponentsTest, PublishedFieldFollowsNameAndRemoval)
{
    TTestForm form(nullptr);
    auto* button = new TTestControl(&form);
    button->SetName("Button1");
    EXPECT_EQ(form.Button1, button);
    button->SetName("Other");
    EXPECT_EQ(form.Button1, nullptr);
    button->SetName("Button1");
    delete button;
    EXPECT_EQ(form.Button1, nullptr);
}

TEST(ComponentsTest, DesigningCannotBeSwitchedOn)
{
    TComponent component(nullptr);
    // The csDesigning request is refused while csLoading is accepted. Loaded then clears
    // csLoading, which leaves the state empty.
    component.SetComponentStateFlag(csDesigning, true);
    component.SetComponentStateFlag(csLoading, true);
    EXPECT_FALSE(component.ComponentState().Contains(csDesigning));
    component.Loaded();
    EXPECT_TRUE(component.ComponentState().Empty());
}

} // namespace
