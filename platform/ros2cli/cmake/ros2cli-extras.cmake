# SPDX-License-Identifier: Apache-2.0
# Lets other packages' tests run the tool: find_package(ros2cli) then use ${ros2cli_EXECUTABLE}.
get_filename_component(ros2cli_EXECUTABLE "${ros2cli_DIR}/../../../lib/ros2cli/ros2" ABSOLUTE)
