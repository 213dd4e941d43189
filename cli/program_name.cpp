/*
 * Cuts the path off the program's first word: "/a/b" gives "b", and "a/" gives an empty name.
 */
#include "cli/program_name.hpp"

namespace Main {

std::string_view programName(int argc, const char* const* argv) {
  if (argc < 1 || argv[0] == nullptr) return {};
  const std::string_view word = argv[0];
  const std::size_t slash = word.rfind('/');
  return slash == std::string_view::npos ? word : word.substr(slash + 1);
}

}  // namespace Main
