# SPDX-License-Identifier: Apache-2.0
# libsystemd ships no CMake package; recreate the imported target that the exported
# quorvane_logger::quorvane_logger target links, so the journal sink links in every consumer.
find_package(PkgConfig REQUIRED)
pkg_check_modules(quorvane_logger_libsystemd REQUIRED IMPORTED_TARGET libsystemd)
