// SPDX-License-Identifier: Apache-2.0
// Parameter files as `--params-file` hands them to a node: the input is the file's content, read
// from an in-memory file through its /proc path, as the parser reads any file.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "rclcpp/detail/parameter_overrides.hpp"
#include "rclcpp/exceptions.hpp"

namespace
{

/// One in-memory file for the whole run, rewritten for every input.
class MemoryFile
{
public:
  MemoryFile() : fd_(memfd_create("params_file", 0))
  {
    if (fd_ < 0) {
      std::perror("memfd_create");
      std::abort();
    }
  }

  MemoryFile(const MemoryFile &) = delete;
  MemoryFile & operator=(const MemoryFile &) = delete;

  std::string path_with(const uint8_t * data, size_t size) const
  {
    if (ftruncate(fd_, 0) != 0 || pwrite(fd_, data, size, 0) != static_cast<ssize_t>(size)) {
      std::perror("params file");
      std::abort();
    }
    return "/proc/self/fd/" + std::to_string(fd_);
  }

private:
  int fd_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t * data, size_t size)
{
  static const MemoryFile file;
  const std::string path = file.path_with(data, size);
  for (const char * node : {"/safe_guardian", "/robot/front/safe_guardian"}) {
    try {
      rclcpp::detail::resolve_parameter_overrides(node, {"--params-file", path}, {});
    } catch (const rclcpp::exceptions::InvalidParametersException &) {
    }
  }
  return 0;
}
