#include "shell/branding.h"

#include "runtime/window/window.h"
#include "shell/file_use.h"
#include "shell/records/plf.h"

namespace shell {

void readBranding() {
  rt::DataFile& plf = dataFile(rec::PLF);
  plf.setFileOrder();
  plf.next();  // the result is not tested: an empty file leaves the buffer blank
}

void bindProductName(rt::Window& window) {
  const int n = window.byEquate("?ProductName");
  const std::string& picture = window.def().control(n).picture;
  window.bind(n, rt::bindField(dataFile(rec::PLF).rec, rec::PLF_PRODUCTNAME, picture.empty() ? "@s40" : picture));
}

}  // namespace shell
