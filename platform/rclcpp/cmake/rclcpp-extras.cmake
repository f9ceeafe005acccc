# SPDX-License-Identifier: Apache-2.0
# rclcpp links the threads library publicly; its imported target must exist wherever rclcpp is found.
find_package(Threads REQUIRED)
