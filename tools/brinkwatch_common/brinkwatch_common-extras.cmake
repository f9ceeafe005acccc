include("${brinkwatch_common_DIR}/brinkwatch_package.cmake")
include("${brinkwatch_common_DIR}/brinkwatch_test_domains.cmake")
