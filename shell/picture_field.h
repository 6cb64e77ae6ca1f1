// The picture a form keeps in a blob of its record: an image control that shows it, an
// entry "Image File Name:" that names a picture file, and a "..." button that chooses one
// through the file dialog. The form pattern runs it when its setup names one
// (FormSetup::picture); a form does nothing else for its picture.
//
// Loading reads the file named and, when it holds a picture this program reads, shows it
// and marks the picture changed. A blank name, a file that cannot be read or that is no
// picture leaves the picture shown and the mark as they were: merely moving the focus
// through the entry or the button, or cancelling the dialog, never loses a stored picture.
// A file that gives no picture is said once ("This file is not a picture the program can
// read", the size limit it is over, or that it was cut short); moving the focus on does
// not say it again, choosing it again does.
#pragma once

#include <string>
#include <string_view>

#include "runtime/image/image.h"
#include "runtime/window/window.h"

namespace shell {

// The picture file named last in a picture form: STRING(40), blank when the program
// starts and whenever a picture form opens; one for the whole program. Never stored.
extern std::string ImageFileName;

// Field equates of the three controls in the form's window.
struct PictureControls {
  std::string image = "?Image1";
  std::string name = "?ImageFileName";
  std::string choose = "?LookupFile";
};

class PictureField {
 public:
  explicit PictureField(PictureControls controls) : controls_(std::move(controls)) {}

  // Finds the three controls in the form's window, built from the stored definition of
  // `procedure`; a definition without one cannot serve the form (rt::DefinitionError).
  void resolve(const rt::Window& window, const std::string& procedure);
  // The form's window opened: `stored` (the record's blob; empty: none) is shown, the
  // entry shows ImageFileName, blanked, and nothing counts as changed.
  void open(rt::Window& window, std::string_view stored);
  // Shows `stored` in place of what the control showed (another station's version),
  // keeping the changed mark.
  void show(std::string_view stored);
  // Takes the events of its controls; false for every other event.
  bool take(const rt::Event& event);
  // A picture was loaded since the form opened.
  bool changed() const { return changed_; }
  // The picture the image control holds, as the blob keeps it; empty: none.
  std::string stored() const;

 private:
  // The file to load: the name the dialog returned, kept whole, while the entry still
  // shows its first 40 characters; otherwise the name as typed.
  std::string currentName() const;
  void choose();
  void load(bool fit);
  void refuse(const std::string& name, rt::image::Refusal why);
  // The control takes the picture's own size, then fits 100 x 100 keeping proportions.
  void fitControl();

  PictureControls controls_;
  rt::Window* window_ = nullptr;
  int image_ = 0, name_ = 0, choose_ = 0;
  std::string chosen_;   // the last name the dialog returned, whole
  std::string refused_;  // the name last said to give no picture
  bool changed_ = false;
};

}  // namespace shell
