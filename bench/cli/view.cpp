/*
 * Runs the view command by handing its arguments and the default folders to view_main.
 */
#include "bench/cli/commands.h"
#include "bench/view/app.h"

namespace bench::cli {

int view(const std::vector<std::string_view>& args) {
  return view::view_main(args, DEFAULT_MODULE_DIR, DEFAULT_BITMAP_DIR);
}

}  // namespace bench::cli
