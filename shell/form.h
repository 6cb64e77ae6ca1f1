// The form pattern: one record of one file to add, change or delete. The caller leaves the
// request (insert, change, delete) and the record in the file's buffer; a change or delete
// expects the record read under watch, as the lists do. The form keeps a copy of the
// record as it opened (or as primed, for an insert) and writes only when the record
// differs from it; a change goes through the file's Update<File>Record, so that another
// station's change made meanwhile is caught and shown; a delete asks, deletes through
// Delete<File>Record and never opens the window.
//
//   class ZipForm : public shell::Form {
//    public:
//     ZipForm() : Form({.procedure = "vorna$VORNAnnn", .files = {&rec::ZIP}, .record = &rec::ZIP,
//                       .showChanges = 1}) {}
//    protected:
//     bool prime() override { file().rec.setString(rec::ZIP_STATE, "NY"); return true; }
//   };
//   void VORNAnnn() { ZipForm().run(); }
//
// Controls whose definition names a field or memo of the form's files ("use") are bound
// to it through their picture; a form binds anything else in bindControls().
//
// Ctrl+' recalls the focused field from the form's ditto copy, when it keeps one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/file/data_file.h"
#include "runtime/value/decimal.h"
#include "shell/picture_field.h"
#include "shell/procedure.h"
#include "shell/record_update.h"

namespace shell {

// What closing with unsaved changes asks.
enum class CloseQuestion {
  None,         // closes at once
  AreYouSure,   // warning 23: No keeps the form open
  SaveChanges,  // warning 33: Yes saves, Cancel keeps the form open, No closes
};

struct FormSetup {
  std::string procedure;                 // "vorna$VORNA047"
  std::vector<const rt::Layout*> files;  // opened in this order
  const rt::Layout* record = nullptr;    // the file whose record the form edits
  std::string label = "P1$FORMWINDOW";
  CloseQuestion closeQuestion = CloseQuestion::SaveChanges;
  uint8_t showChanges = 0;  // Update<File>Record's flag: 1 warning 38, 0 warning 15
  // Blobs that belong to what the form edits: blanked when an insert is primed and
  // compared with the copy (picture blobs). Others are neither.
  std::vector<const rt::Blob*> blobs;
  // A unique key whose duplicate an insert reports with warning 24 and this text
  // ("INV:KEYITEM"); without it every failed add shows warning 14.
  const rt::Key* duplicateKey = nullptr;
  std::string duplicateKeyText;
  // Numbering: a unique key over one number field ("CHE:KEYCHECKID"). An insert takes
  // the highest number of the file plus 1 and is added at once, before its window opens,
  // so that stations adding at the same time get different numbers; completing writes it
  // in place, and an insert that closes cancelled deletes it again. nullptr: an insert is
  // added when it completes.
  const rt::Key* numberKey = nullptr;
  // Window titles for an insert and a change; empty keeps the definition's title.
  std::string insertTitle, changeTitle;
  std::string okButton = "?OK", cancelButton = "?Cancel";
  // The ditto copy: a record of the form's file that outlives the form (a static of the
  // form's own), shared by all its runs. Every completion overwrites it, whether or not
  // the write then succeeds; Ctrl+' puts its value of the focused field back, which is
  // how a user recalls what another station's change replaced. nullptr: none.
  rt::Record* ditto = nullptr;
  // False: the copy stands for the fixed record alone; Ctrl+' in a memo only redisplays.
  bool dittoMemos = true;
  // A blob that holds the record's picture, shown and chosen through the window's picture
  // controls (shell/picture_field.h) and stored from them on completion. It counts as one
  // of `blobs`. nullptr: none.
  const rt::Blob* picture = nullptr;
  PictureControls pictureControls;
};

class Form : public Procedure {
 public:
  explicit Form(FormSetup setup);

 protected:
  // ---- Hooks ----
  // The frame's: OK, Cancel and the picture's controls; a form that works with further
  // controls of its own finds them here too, after these.
  void resolveControls() override;
  // Insert: sets the defaults of a new record (the response is 1 meanwhile). False, or
  // the response set to 2, cancels the insert: the form closes without its window.
  virtual bool prime() { return true; }
  // Insert, after the copy was taken again: defaults that count as changes.
  virtual void primed() {}
  // After the automatic bindings, before the window first shows.
  virtual void bindControls() {}
  // Completed, insert or change, before the record is compared or written: fields set
  // on completion, a ditto copy.
  virtual void completing() {}
  // Stores a new record: adds it, or with numbering writes the record added at opening.
  virtual bool storeNew();
  // The window closes now (the response is known): undo what priming added. A numbered
  // insert's record is already gone when it closes unsaved.
  virtual void closing() {}
  // Every event the pattern does not take itself (OK, Cancel, Completed, closing):
  // the form's own control handlers, including the accept-all pass's Accepted events.
  virtual void formEvent(const rt::Event& event) { (void)event; }

  // ---- For the form ----
  rt::DataFile& file() const { return *file_; }
  const RecordRoutines& routines() const { return *routines_; }
  bool inserting() const { return request() == rt::RequestInsert; }
  bool changing() const { return request() == rt::RequestChange; }
  // The record (and memos, and the form's blobs) differ from the copy.
  bool changed() const;
  void takeCopy();
  // Puts the copy back into the buffer (after a read that overwrote it).
  void restoreCopy();
  // Gives the focus to the first control that takes it.
  void focusFirst();
  // The control that shows a field of the form's files; 0 none.
  int controlOf(const rt::Field& field);
  // A computed amount too large for its field: nothing was stored. The user is told the
  // amount and the largest the field holds, and `focus` (by default the field's control)
  // is selected, which also stops the OK button's pass there, so the record is not saved
  // with it.
  void refuseAmount(const rt::Field& field, const rt::Decimal& value, int focus = 0);
  const FormSetup& setup() const { return setup_; }

 private:
  void beforeWindow() final;
  void takeEvent(const rt::Event& event) final;

  bool primeInsert();
  bool numberNew();
  bool addNumbered(const rt::Field& number, const rt::Decimal& next);
  void dropNumbered();
  void deleteRecord();
  void pressOk();
  void complete();
  void storePicture();
  void completeInsert();
  void completeChange();
  void closeAsked();
  void keepOpen();
  void keepDitto();
  void recallDitto(int control);

  FormSetup setup_;
  rt::DataFile* file_;
  const RecordRoutines* routines_;
  rt::Record copy_;
  std::optional<PictureField> picture_;
  int ok_ = 0, cancel_ = 0;
  int32_t numbered_ = 0;  // the record numbering added; 0 none
};

}  // namespace shell
