// A presenter that shows everything twice: to the presenter that answers (the scripted
// one) and to a second one that only displays, such as the Qt window server drawing the
// same windows off screen for pictures. Only the first one's answers reach the program.
#pragma once

#include "runtime/window/presenter.h"

namespace rt {

class TeePresenter : public Presenter {
 public:
  TeePresenter(Presenter& answering, Presenter& mirror) : a_(answering), m_(mirror) {}

  void openWindow(const WindowOpening& w) override { a_.openWindow(w), m_.openWindow(w); }
  void closeWindow(WindowId id) override { a_.closeWindow(id), m_.closeWindow(id); }
  void setWindow(WindowId id, const WindowProps& p) override { a_.setWindow(id, p), m_.setWindow(id, p); }
  void setControl(WindowId id, const ControlProps& p) override { a_.setControl(id, p), m_.setControl(id, p); }
  void createControl(WindowId id, const ControlDef& d, const ControlProps& p) override {
    a_.createControl(id, d, p), m_.createControl(id, d, p);
  }
  void destroyControl(WindowId id, int n) override { a_.destroyControl(id, n), m_.destroyControl(id, n); }
  void setList(WindowId id, int c, const ListContents& l) override { a_.setList(id, c, l), m_.setList(id, c, l); }
  void focus(WindowId id, int c) override { a_.focus(id, c), m_.focus(id, c); }
  void showMessage(const MessageRequest& r) override { a_.showMessage(r), m_.showMessage(r); }
  void showFileDialog(const FileDialogRequest& r) override { a_.showFileDialog(r), m_.showFileDialog(r); }
  void showPopup(const PopupRequest& r) override { a_.showPopup(r), m_.showPopup(r); }
  void showPrintDialog(const PrintDialogRequest& r) override { a_.showPrintDialog(r), m_.showPrintDialog(r); }
  void withdraw(RequestId id) override { a_.withdraw(id), m_.withdraw(id); }
  void setBusy(bool b) override { a_.setBusy(b), m_.setBusy(b); }
  void beep() override { a_.beep(), m_.beep(); }
  void setDefaultIcon(const std::string& i) override { a_.setDefaultIcon(i), m_.setDefaultIcon(i); }
  void setClipboard(const std::string& t) override { a_.setClipboard(t), m_.setClipboard(t); }
  void platformRequest(const std::string& w) override { a_.platformRequest(w), m_.platformRequest(w); }
  void programEnded(int code) override { a_.programEnded(code), m_.programEnded(code); }
  void prepareWindow(const std::shared_ptr<const WindowDef>& d) override { a_.prepareWindow(d), m_.prepareWindow(d); }

 private:
  Presenter& a_;
  Presenter& m_;
};

}  // namespace rt
