# SPDX-License-Identifier: Apache-2.0
include("${brinkwatch_common_DIR}/brinkwatch_package.cmake")
include("${brinkwatch_common_DIR}/brinkwatch_test_domains.cmake")
