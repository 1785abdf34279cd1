/*
 * Declares the data behind a header control. Each THeaderSection holds its title, its width with
 * lower and upper limits, its alignment, its drawing style and whether it may be clicked.
 * THeaderSections is the collection of those sections, tied to one THeaderControl, and the control
 * owns both that collection and a canvas. All three event types pass the control and the section
 * concerned; tracking adds an int and a TSectionTrackState phase, and drawing adds a rectangle and
 * a bool.
 */
#pragma once

#include "platform/classlib/core/Alignment.h"
#include "platform/classlib/core/Collections.h"
#include "platform/classlib/forms/Controls.h"

#include <memory>
#include <string>

// A row of section titles over "SysHeader32" whose widths the user drags.

class THeaderControl;
struct NMHDR;

enum THeaderSectionStyle { hsText, hsOwnerDraw };
// The phase of a drag, passed as the last argument of TSectionTrackEvent.
enum TSectionTrackState { tsTrackBegin, tsTrackMove, tsTrackEnd };

class THeaderSection : public TCollectionItem {
    CLASSLIB_DECLARE_CLASS;

    explicit THeaderSection(TCollection* collection) : TCollectionItem(collection) {}
    void Assign(const TPersistent* source) override;

    [[nodiscard]] const std::string& Text() const { return m_text; }
    void SetText(const std::string& text);
    [[nodiscard]] int Width() const { return m_width; }
    // Kept within MinWidth and MaxWidth.
    void SetWidth(int width);
    [[nodiscard]] int MinWidth() const { return m_minWidth; }
    void SetMinWidth(int width);
    [[nodiscard]] int MaxWidth() const { return m_maxWidth; }
    void SetMaxWidth(int width);
    [[nodiscard]] TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);
    [[nodiscard]] THeaderSectionStyle Style() const { return m_style; }
    void SetStyle(THeaderSectionStyle style);
    [[nodiscard]] bool AllowClick() const { return m_allowClick; }
    void SetAllowClick(bool allowClick) { m_allowClick = allowClick; }
    [[nodiscard]] int Left() const;
    // Right is Left plus this section's own width, so a section with Left 100 and width 50 ends at
    // 150.
    [[nodiscard]] int Right() const { return Left() + m_width; }

protected:
    // When a section has no text, its display name falls back to the class name.
    [[nodiscard]] std::string GetDisplayName() const override { return m_text.empty() ? ClassName() : m_text; }

private:
    // THeaderControl can read and write these fields directly, and such writes skip whatever the
    // setters do.
    friend class THeaderControl;
    std::string m_text;
    // Defaults are a width of 50 with limits 0 to 10000, so a new section already lies within its
    // own limits.
    int m_width = 50;
    int m_minWidth = 0;
    int m_maxWidth = 10000;
    TAlignment m_alignment = taLeftJustify;
    THeaderSectionStyle m_style = hsText;
    bool m_allowClick = true;
};

class THeaderSections : public TOwnedCollection {
    CLASSLIB_DECLARE_CLASS;

    explicit THeaderSections(THeaderControl* header);
    [[nodiscard]] THeaderSection* Items(int index) const
    {
        // The static_cast assumes that every item in the collection is a THeaderSection.
        return static_cast<THeaderSection*>(TCollection::Items(index));
    }
    THeaderSection* Add() { return static_cast<THeaderSection*>(TCollection::Add()); }

protected:
    void Update(TCollectionItem* item) override;

private:
    // A back-pointer to the header, which this collection does not own.
    THeaderControl* m_header;
};

using TSectionNotifyEvent = TEvent<THeaderControl*, THeaderSection*>;
using TSectionTrackEvent = TEvent<THeaderControl*, THeaderSection*, int, TSectionTrackState>;
using TDrawSectionEvent = TEvent<THeaderControl*, THeaderSection*, const TRect&, bool>;

class THeaderControl : public TWinControl {
    CLASSLIB_DECLARE_CLASS;

    explicit THeaderControl(TComponent* owner);
    ~THeaderControl() override;

    [[nodiscard]] THeaderSections* Sections() const { return m_sections.get(); }
    // The sections are handed to Assign on the control's own collection, so m_sections keeps
    // pointing at the same object and the argument is not stored here.
    void SetSections(THeaderSections* sections) { m_sections->Assign(sections); }
    // The canvas OnDrawSection draws on, valid during the event.
    [[nodiscard]] TCanvas* Canvas() const { return m_canvas.get(); }

    [[nodiscard]] const TSectionNotifyEvent& OnSectionClick() const { return m_onSectionClick; }
    void SetOnSectionClick(const TSectionNotifyEvent& handler) { m_onSectionClick = handler; }
    [[nodiscard]] const TSectionNotifyEvent& OnSectionResize() const { return m_onSectionResize; }
    void SetOnSectionResize(const TSectionNotifyEvent& handler) { m_onSectionResize = handler; }
    [[nodiscard]] const TSectionTrackEvent& OnSectionTrack() const { return m_onSectionTrack; }
    void SetOnSectionTrack(const TSectionTrackEvent& handler) { m_onSectionTrack = handler; }
    [[nodiscard]] const TDrawSectionEvent& OnDrawSection() const { return m_onDrawSection; }
    void SetOnDrawSection(const TDrawSectionEvent& handler) { m_onDrawSection = handler; }

    void UpdateSections();
    void UpdateSection(int index);

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void Dispatch(TMessage& message) override;

private:
    [[nodiscard]] LRESULT HeaderNotify(const NMHDR& header);
    void DrawItem(const DRAWITEMSTRUCT& item);
    [[nodiscard]] THeaderSection* SectionAt(int index) const;

    std::unique_ptr<THeaderSections> m_sections;
    // The control owns this canvas; the pointer from Canvas() is only meant to be used during
    // OnDrawSection.
    std::unique_ptr<TCanvas> m_canvas;
    TSectionNotifyEvent m_onSectionClick;
    TSectionNotifyEvent m_onSectionResize;
    TSectionTrackEvent m_onSectionTrack;
    TDrawSectionEvent m_onDrawSection;
};
