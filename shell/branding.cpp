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
  window.bind(window.byEquate("?ProductName"),
              rt::bindField(dataFile(rec::PLF).rec, rec::PLF_PRODUCTNAME, "@s40"));
}

}  // namespace shell
