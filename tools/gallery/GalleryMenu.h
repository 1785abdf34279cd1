#pragma once

#include <functional>

class TForm;

// The pages the gallery shows, one a run.
enum class GalleryPage { Standard, Controls, Tabs, GridTools };

// Asked by the View drop-down to show another page in place of the form's.
using ShowGalleryPage = std::function<void(GalleryPage)>;

// Gives the form a menu bar (File, View, Help) whose File drop-down holds every kind of item: a
// plain one with a shortcut, a disabled one, a separator, a checked one and a default one; its
// Exit closes the form. The View drop-down lists the pages with the shown one marked; another
// page picked there goes to `showPage`. Help's About shows a message box with the application's
// title. With `open`, the File drop-down opens from the keyboard once the form shows, for a
// picture of it.
void AddGalleryMenu(TForm& form, GalleryPage shown, bool open, ShowGalleryPage showPage);
