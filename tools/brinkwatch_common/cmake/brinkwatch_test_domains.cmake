# SPDX-License-Identifier: Apache-2.0
# The ROS_DOMAIN_ID of every test executable that talks over DDS, in one table: colcon tests
# several packages at once, and two tests in one domain see each other's nodes and topics. A test
# takes its domain with brinkwatch_test_environment(); one missing from the table, or two sharing a
# domain, stops the configure step. Domains stay at or below 101, where every participant's ports
# lie below Linux's ephemeral range.
set(BRINKWATCH_TEST_DOMAINS
  # package/test_executable        domain
  rclcpp/test_cdr                  10
  rclcpp/test_names                11
  rclcpp/test_pubsub               12
  rclcpp/test_services             13
  rclcpp/test_executor             14
  rclcpp/test_graph                15
  rclcpp/test_parameter_values     16
  rclcpp/test_node_parameters      17
  rclcpp/test_parameter_services   18
  rclcpp/test_rosout               19
  rclcpp/test_time_source          20
  rclcpp_lifecycle/test_state_machine       30
  rclcpp_lifecycle/test_lifecycle_node      31
  rclcpp_lifecycle/test_lifecycle_services  32
  fastdds_peer/test_interop        40
  brinkwatch/test_brinkwatch       60
  brinkwatch_node/test_brinkwatch_node      61
  brinkwatch_node/test_parameter_warnings   62
  brinkwatch_node/test_ros_conventions      63
  brinkwatch_node/test_scan_watch           68
  brinkwatch_node/test_live_view            69
  brinkwatch_attacks/test_attacks           67
  brinkwatch_replay/test_replay_matches_node  71
  brinkwatch_replay/test_replay_real_log      72
  ros2cli/test_ros2_tool           80
  ros2cli/test_ros2_run            81
  ros2cli/test_ros2_bag            83
  brinkwatch_scan_replay/test_scan_bag_round_trip  84
)

# brinkwatch_check_test_domains(<test> <domain> [<test> <domain>...])
#
# Stops with an error naming the entry when a domain is given twice or lies outside 0..101.
function(brinkwatch_check_test_domains)
  set(seen_domains "")
  set(entries ${ARGN})
  while(entries)
    list(POP_FRONT entries test domain)
    if(NOT domain MATCHES "^[0-9]+$" OR domain GREATER 101)
      message(FATAL_ERROR "test domain table: '${test}' has domain '${domain}', not 0..101")
    endif()
    if(domain IN_LIST seen_domains)
      message(FATAL_ERROR "test domain table: domain ${domain} is given twice (again to '${test}')")
    endif()
    list(APPEND seen_domains ${domain})
  endwhile()
endfunction()
brinkwatch_check_test_domains(${BRINKWATCH_TEST_DOMAINS})

# brinkwatch_test_environment(<out_var> <test_executable>)
#
# Sets <out_var> to the ENVIRONMENT property value of a DDS test of the calling package: its
# domain from the table, and traffic kept on this machine.
function(brinkwatch_test_environment out_var test_executable)
  list(FIND BRINKWATCH_TEST_DOMAINS "${PROJECT_NAME}/${test_executable}" index)
  if(index EQUAL -1)
    message(FATAL_ERROR "'${PROJECT_NAME}/${test_executable}' has no ROS_DOMAIN_ID: add it to "
      "the table in brinkwatch_common/cmake/brinkwatch_test_domains.cmake")
  endif()
  math(EXPR index "${index} + 1")
  list(GET BRINKWATCH_TEST_DOMAINS ${index} domain)
  set(${out_var} "ROS_DOMAIN_ID=${domain};ROS_LOCALHOST_ONLY=1" PARENT_SCOPE)
endfunction()
