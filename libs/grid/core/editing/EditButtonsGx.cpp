/*
 * Implements the edit button description, its visible-from-the-start variant and the collection
 * that holds them. Every setter goes through Store, which calls Changed only when the value really
 * differs. Changed reaches a stand-alone button's OnChange, or else the collection's update, which
 * TEditButtonsGx::Update passes on to OnChanged.
 */
#include "libs/grid/core/editing/EditButtonsGx.h"

#include "platform/classlib/forms/Controls.h"

#include <algorithm>

CLASSLIB_IMPLEMENT_CLASS(TEditButtonGx, TCollectionItem, CollectionItemCreator<TEditButtonGx>, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TVisibleEditButtonGx, TEditButtonGx, CollectionItemCreator<TVisibleEditButtonGx>, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TEditButtonsGx, TCollection, nullptr, nullptr)

// ---- TEditButtonGx

TEditButtonGx::TEditButtonGx(TCollection* collection)
    : TCollectionItem(collection), m_glyph(std::make_unique<TBitmap>())
{
    // Only an owner that is a window control becomes the editor; otherwise m_editor stays null and
    // Click looks for the owner when it runs.
    if (collection && collection->Owner())
        m_editor = dynamic_cast<TWinControl*>(collection->Owner());
    m_glyph->SetTransparent(true);
}

// Delegating with a null collection still creates the glyph and makes it transparent before the
// editor is set.
TEditButtonGx::TEditButtonGx(TWinControl* editor) : TEditButtonGx(static_cast<TCollection*>(nullptr))
{
    m_editor = editor;
}

TEditButtonGx::~TEditButtonGx() = default;

// The action is copied first, which may pull the action's state into the button; the fields copied
// after it then overwrite that state with the source's own values, and a single Changed call ends
// it.
void TEditButtonGx::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TEditButtonGx*>(source);
    if (!other) {
        TCollectionItem::Assign(source);
        return;
    }
    SetAction(other->Action());
    m_dropdownMenu = other->m_dropdownMenu;
    m_enabled = other->m_enabled;
    m_glyph->Assign(other->m_glyph.get());
    m_hint = other->m_hint;
    m_numGlyphs = other->m_numGlyphs;
    m_shortCut = other->m_shortCut;
    m_style = other->m_style;
    m_visible = other->m_visible;
    m_width = other->m_width;
    m_onClick = other->m_onClick;
    m_onDown = other->m_onDown;
    Changed();
}

// An assigned OnClick takes over fully and decides Handled itself. The action runs only when there
// is no OnClick, and Handled is set true once it has run.
void TEditButtonGx::Click(TObject* sender, bool& handled)
{
    if (m_onClick) {
        m_onClick(sender, handled);
        return;
    }
    if (!Action())
        return;
    TObject* target = m_editor;
    if (!target && Collection())
        target = dynamic_cast<TComponent*>(Collection()->Owner());
    (void)m_actionLink->Execute(target);
    handled = true;
}

void TEditButtonGx::Changed()
{
    if (m_onChange)
        m_onChange(this);
    else if (Collection())
        TCollectionItem::Changed(false);
}

void TEditButtonGx::SetDropdownMenu(TPopupMenu* menu) { Store(m_dropdownMenu, menu); }
void TEditButtonGx::SetEnabled(bool enabled) { Store(m_enabled, enabled); }
void TEditButtonGx::SetHint(const std::string& hint) { Store(m_hint, hint); }
// Clamped to 1–4: 0 is stored as 1, and 6 as 4.
void TEditButtonGx::SetNumGlyphs(int numGlyphs) { Store(m_numGlyphs, std::clamp(numGlyphs, 1, 4)); }
void TEditButtonGx::SetShortCut(TShortCut shortCut) { Store(m_shortCut, shortCut); }
void TEditButtonGx::SetStyle(TEditButtonStyleGx style) { Store(m_style, style); }
void TEditButtonGx::SetVisible(bool visible) { Store(m_visible, visible); }
void TEditButtonGx::SetWidth(int width) { Store(m_width, width); }

void TEditButtonGx::SetGlyph(TBitmap* glyph)
{
    m_glyph->Assign(glyph);
    Changed();
}

// ---- TVisibleEditButtonGx

TVisibleEditButtonGx::TVisibleEditButtonGx(TCollection* collection) : TEditButtonGx(collection) { ShowByDefault(); }

TVisibleEditButtonGx::TVisibleEditButtonGx(TWinControl* editor) : TEditButtonGx(editor) { ShowByDefault(); }

void TVisibleEditButtonGx::ShowByDefault()
{
    m_visible = true;
    m_shortCut = ::ShortCut(VK_DOWN, TShiftState{ssAlt});
}

// ---- TEditButtonsGx

TEditButtonsGx::TEditButtonsGx(TPersistent* owner, TClass itemClass) : TCollection(itemClass), m_owner(owner) {}

void TEditButtonsGx::Update(TCollectionItem* item)
{
    TCollection::Update(item);
    m_onChanged(this, item);
}
