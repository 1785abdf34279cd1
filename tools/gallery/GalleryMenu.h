#pragma once

#include <functional>

class TForm;

// The pages the gallery shows, one at a time.
enum class GalleryPage { Standard, Controls, Tabs, GridTools };

// Asked by the View drop-down to show another page in place of the form's.
using ShowGalleryPage = std::function<void(GalleryPage)>;

// Gives the form a menu bar (File, View, Help) whose File drop-down holds every kind of item: one
// with a shortcut (Next page, which asks for the page after the shown one), a disabled one, a
// separator, one that checks itself (Stay on top) and a default one (Exit, which closes the form).
// The View drop-down lists the pages with the shown one marked; another page picked there goes to
// `showPage` and is marked from then on. Help's About shows a message box with the application's
// title. With `open`, the File drop-down opens from the keyboard once the form shows, for a
// picture of it.
void AddGalleryMenu(TForm& form, GalleryPage shown, bool open, ShowGalleryPage showPage);
