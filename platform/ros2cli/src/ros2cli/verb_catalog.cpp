// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include <string>
#include <vector>

#include "ros2cli/command_line.hpp"

namespace ros2cli
{
namespace
{

/// Options every verb accepts.
std::vector<OptionSpec> with_common_options(std::vector<OptionSpec> options)
{
  // Appended after the verb's own options, so every list that passes through here ends with
  // --timeout, --spin-time and --no-daemon in that order. No option of any verb in the table below
  // uses one of these three names, so no verb gets two specs for the same flag.
  options.push_back(
    {{"--timeout"},
     "SECONDS",
     "Give up with an error after this long when the node, topic, service or first message "
     "does not show up or a service does not answer (default: 5 seconds for nodes and "
     "services, no limit for messages)"});
  // The second field is the value placeholder. An empty placeholder, as on --no-daemon below and
  // on flags such as --once, marks an option that takes no value in this catalog.
  options.push_back(
    {{"--spin-time"},
     "SECONDS",
     "How long to collect discovery information before listing (default: 0.5)"});
  // Nothing in this file gives --no-daemon a value or a meaning beyond its help line. It is there
  // so that command lines written for ROS 2's tools still parse.
  options.push_back({{"--no-daemon"}, "", "Accepted for compatibility; there is no daemon"});
  return options;
}

// One shared spec used by all four param verbs and by lifecycle get, list and set. Each of those
// seven option lists is brace-initialized with a copy of it, so editing its text here changes all
// seven at once.
const OptionSpec kIncludeHiddenNodes{
  {"--include-hidden-nodes"}, "", "Consider hidden nodes (names starting with '_') as well"};

// Builds the whole verb table. Each VerbSpec reads command, verb, one-line help, positional
// arguments, then options. A positional argument reads {name, flag, help} with an optional
// trailing flag. The first flag is true on arguments such as echo's message_type, pub's values and
// lifecycle get's node_name, which their help treats as optional. The trailing true appears only
// on bag record's topics list.
std::vector<VerbSpec> build_catalog()
{
  // Options read {names, value placeholder, help} with optional trailing flags. --topics and
  // --remap carry a fourth field of true and take space-separated lists per their help. --clock
  // carries false then true, and its help says it may also be given without a value.
  std::vector<VerbSpec> verbs = {
    {"node",
     "list",
     "Output a list of available nodes",
     {},
     {{{"-a", "--all"}, "", "Display all nodes even hidden ones"},
      {{"-c", "--count-nodes"}, "", "Only display the number of nodes discovered"}}},
    {"node",
     "info",
     "Output information about a node",
     {{"node_name", false, "Node name to request information"}},
     {{{"--include-hidden"}, "", "Display hidden topics, services, and actions as well"}}},

    {"topic",
     "list",
     "Output a list of available topics",
     {},
     {{{"-t", "--show-types"}, "", "Additionally show the topic type"},
      {{"-c", "--count-topics"}, "", "Only display the number of topics discovered"},
      {{"--include-hidden-topics"}, "", "Consider hidden topics as well"}}},
    {"topic",
     "echo",
     "Output messages from a topic",
     {{"topic_name", false, "Name of the ROS topic to listen to (e.g. '/chatter')"},
      {"message_type", true, "Type of the ROS message (e.g. 'std_msgs/msg/String')"}},
     {{{"--once"}, "", "Print the first message received and then exit"},
      {{"-f", "--full-length"},
       "",
       "Output all elements of arrays and strings longer than '--truncate-length'"},
      {{"-l", "--truncate-length"},
       "N",
       "The length to truncate arrays and strings to (default: 128)"},
      {{"--no-arr"}, "", "Don't print array fields of messages"},
      {{"--no-str"}, "", "Don't print string fields of messages"}}},
    {"topic",
     "info",
     "Print information about a topic",
     {{"topic_name", false, "Name of the ROS topic to get info (e.g. '/chatter')"}},
     {{{"-v", "--verbose"},
       "",
       "Prints detailed information like the node name, node namespace, topic type, GUID and "
       "QoS Profile of the publishers and subscribers to this topic"}}},
    {"topic",
     "pub",
     "Publish a message to a topic",
     {{"topic_name", false, "Name of the ROS topic to publish to (e.g. '/chatter')"},
      {"message_type", false, "Type of the ROS message (e.g. 'std_msgs/String')"},
      {"values",
       true,
       "Values to fill the message with in YAML format (e.g. 'data: Hello World'), otherwise "
       "the message will be published with default values"}},
     {{{"-r", "--rate"}, "N", "Publishing rate in Hz (default: 1)"},
      {{"-p", "--print"}, "N", "Only print every N-th published message (default: 1)"},
      {{"--once"}, "", "Publish one message and exit"},
      {{"-t", "--times"}, "TIMES", "Publish this number of times and then exit"},
      {{"-w", "--wait-matching-subscriptions"},
       "WAIT_MATCHING_SUBSCRIPTIONS",
       "Wait until finding the specified number of matching subscriptions before publishing"}}},
    {"topic",
     "hz",
     "Print the average receiving rate to screen",
     {{"topic_name", false, "Name of the ROS topic to listen to (e.g. '/chatter')"}},
     {{{"-w", "--window"},
       "WINDOW",
       "Window size, in # of messages, for calculating rate (default: 10000)"}}},

    {"service",
     "list",
     "Output a list of available services",
     {},
     {{{"-t", "--show-types"}, "", "Additionally show the service type"},
      {{"-c", "--count-services"}, "", "Only display the number of services discovered"},
      {{"--include-hidden-services"}, "", "Consider hidden services as well"}}},

    {"param",
     "list",
     "Output a list of available parameters",
     {{"node_name", true, "Name of the ROS node"}},
     {kIncludeHiddenNodes, {{"--param-type"}, "", "Print parameter types with parameter names"}}},
    {"param",
     "get",
     "Get parameter",
     {{"node_name", false, "Name of the ROS node"},
      {"parameter_name", false, "Name of the parameter"}},
     {kIncludeHiddenNodes, {{"--hide-type"}, "", "Hide the type information"}}},
    {"param",
     "set",
     "Set parameter",
     {{"node_name", false, "Name of the ROS node"},
      {"parameter_name", false, "Name of the parameter"},
      {"value", false, "Value of the parameter, typed as YAML: true/false, 5, 2.5, text, [1, 2]"}},
     {kIncludeHiddenNodes}},
    {"param",
     "dump",
     "Show all of the parameters of a node in a YAML file format",
     {{"node_name", false, "Name of the ROS node"}},
     {kIncludeHiddenNodes}},

    {"lifecycle",
     "nodes",
     "Output a list of nodes with lifecycle",
     {},
     {{{"-a", "--all"}, "", "Display all nodes even hidden ones"},
      {{"-c", "--count-nodes"}, "", "Only display the number of nodes discovered"}}},
    {"lifecycle",
     "get",
     "Get lifecycle state for one or more nodes",
     {{"node_name",
       true,
       "Name of the ROS node. If no name is provided, then get the state for all nodes."}},
     {kIncludeHiddenNodes}},
    {"lifecycle",
     "list",
     "Output a list of available transitions",
     {{"node_name", false, "Name of the ROS node"}},
     {kIncludeHiddenNodes, {{"-a", "--all"}, "", "Display all existing transitions"}}},
    {"lifecycle",
     "set",
     "Trigger lifecycle state transition",
     {{"node_name", false, "Name of the ROS node"},
      {"transition", false, "The lifecycle transition (label or id)"}},
     {kIncludeHiddenNodes}},

    {"bag",
     "info",
     "Print information about a bag to the screen",
     {{"bag_path", false, "Bag to open"}},
     {{{"-s", "--storage"}, "STORAGE", "Storage implementation of bag (only 'sqlite3')"}}},
    {"bag",
     "play",
     "Play back ROS data from a bag",
     {{"bag_path",
       false,
       "Bag to open. Messages are published as recorded (CDR); topics whose type is not "
       "installed are skipped with a line saying so, topics not serialized as 'cdr' are "
       "refused (exit status 1)"}},
     {{{"-s", "--storage"}, "STORAGE", "Storage implementation of bag (only 'sqlite3')"},
      {{"--read-ahead-queue-size"},
       "READ_AHEAD_QUEUE_SIZE",
       "size of message queue rosbag tries to hold in memory to help deterministic playback "
       "(default: 1000)"},
      {{"-r", "--rate"}, "RATE", "rate at which to play back messages. Valid range > 0.0."},
      {{"--topics"},
       "TOPICS",
       "topics to replay, separated by space. If none specified, all topics will be replayed.",
       true},
      {{"-l", "--loop"},
       "",
       "enables loop playback when playing a bagfile: it starts back at the beginning on "
       "reaching the end and plays indefinitely."},
      {{"-m", "--remap"},
       "REMAP",
       "list of topics to be remapped: in the form 'old_topic1:=new_topic1 "
       "old_topic2:=new_topic2 etc.'",
       true},
      {{"-d", "--delay"}, "DELAY", "Sleep duration before play (each loop), in seconds."},
      {{"--start-offset"},
       "START_OFFSET",
       "Start the playback player this many seconds into the bag file."},
      {{"--clock"},
       "CLOCK",
       "Publish to /clock at a specific frequency in Hz, to act as a ROS Time Source. Value must "
       "be positive. Defaults to not publishing; 40 Hz when given without a value.",
       false,
       true}}},
    {"bag",
     "record",
     "Record ROS data to a bag",
     {{"topics", true, "List of topics to record.", true}},
     {{{"-a", "--all"}, "", "Record all topics. Required if no explicit topic list."},
      {{"-o", "--output"},
       "OUTPUT",
       "destination of the bagfile to create, defaults to a timestamped folder in the current "
       "directory"},
      {{"-s", "--storage"}, "STORAGE", "Storage implementation of bag (only 'sqlite3')"},
      {{"--max-bag-size"},
       "MAX_BAG_SIZE",
       "Maximum size in bytes before the bagfile will be split. Default it is zero, recording "
       "written in single bagfile and splitting is disabled."},
      {{"--max-bag-duration"},
       "MAX_BAG_DURATION",
       "Maximum duration in seconds before the bagfile will be split. Default is zero, "
       "splitting is disabled."},
      {{"--max-cache-size"},
       "MAX_CACHE_SIZE",
       "maximum size (in bytes) of messages to hold in cache before writing to disk. Default "
       "is 1 mebibyte."},
      {{"--compression-mode"},
       "{none,message}",
       "Determine whether to compress by message. Default is 'none'."},
      {{"--compression-format"},
       "{zstd}",
       "Specify the compression format/algorithm. Default is none."},
      {{"--include-hidden-topics"}, "", "record also hidden topics."},
      {{"-p", "--polling-interval"},
       "POLLING_INTERVAL",
       "time in ms to wait between querying available topics for recording (default: 100)"}}},

    {"pkg", "list", "Output a list of available packages", {}, {}},
    {"pkg",
     "executables",
     "Output a list of package specific executables",
     {{"package_name", true, "The package name"}},
     {{{"--full-path"}, "", "Show full path of each executable"}}},
    {"pkg",
     "prefix",
     "Output the prefix path of a package",
     {{"package_name", false, "The package name"}},
     {{{"--share"}, "", "Show share directory for the package"}}},

    {"interface",
     "list",
     "List all interface types available",
     {},
     {{{"-m", "--only-msgs"}, "", "Print out only the message types"},
      {{"-s", "--only-srvs"}, "", "Print out only the service types"},
      {{"-a", "--only-actions"}, "", "Print out only the action types"}}},
    {"interface",
     "show",
     "Output the interface definition",
     {{"type", false, "Show an interface definition (e.g. 'example_interfaces/msg/String')"}},
     {{{"--all-comments"}, "", "Show all comments, including for nested interface definitions"},
      {{"--no-comments"}, "", "Show no comments or whitespace"}}},
  };
  // Adds the common options in one place instead of in every entry. Of the 24 verbs, 18 get them.
  // The six left out are the three pkg verbs, the two interface verbs and bag info.
  for (VerbSpec & verb : verbs) {
    // Only the verbs that look at the running graph wait for anything.
    if (
      verb.command != "pkg" && verb.command != "interface" &&
      !(verb.command == "bag" && verb.verb == "info")) {
      // verb.options is copied into the helper's by-value parameter, extended there, returned, and
      // then assigned back over the entry's list. A new command added to the table gets the common
      // options unless it is also added to the exclusion test above.
      verb.options = with_common_options(verb.options);
    }
  }
  return verbs;
}

}  // namespace

// The top-level commands with their help lines, in alphabetical order. run is listed here but has
// no entry in the verb table, so a lookup of run in verb_catalog finds no VerbSpec.
const std::vector<CommandSpec> & command_catalog()
{
  // A function-local static is built on the first call. By the C++ rules for such statics, it is
  // built only once even with concurrent callers, and the returned reference stays valid for the
  // rest of the process.
  static const std::vector<CommandSpec> commands = {
    {"bag", "Various rosbag related sub-commands"},
    {"interface", "Show information about ROS interfaces"},
    {"lifecycle", "Various lifecycle related sub-commands"},
    {"node", "Various node related sub-commands"},
    {"param", "Various param related sub-commands"},
    {"pkg", "Various package related sub-commands"},
    {"run", "Run a package specific executable"},
    {"service", "Various service related sub-commands"},
    {"topic", "Various topic related sub-commands"},
  };
  return commands;
}

const std::vector<VerbSpec> & verb_catalog()
{
  // build_catalog runs on the first call only, so the common options are appended exactly once.
  // Every later call returns this same vector.
  static const std::vector<VerbSpec> verbs = build_catalog();
  return verbs;
}

}  // namespace ros2cli
