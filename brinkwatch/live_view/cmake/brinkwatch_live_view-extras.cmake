# SPDX-License-Identifier: Apache-2.0
# Lets other packages' tests run the standalone bridge: find_package(brinkwatch_live_view) then
# use ${brinkwatch_live_view_BRIDGE_EXECUTABLE}.
get_filename_component(brinkwatch_live_view_BRIDGE_EXECUTABLE
  "${brinkwatch_live_view_DIR}/../../../lib/brinkwatch_live_view/live_bridge" ABSOLUTE)
