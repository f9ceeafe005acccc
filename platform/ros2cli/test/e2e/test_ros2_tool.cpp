// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// The `ros2` executable against a separate talker process, both talking DDS.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "process_testing/child_process.hpp"

namespace ros2cli_test
{
namespace
{

using std::chrono::milliseconds;
using std::chrono::seconds;

/// Standard error may begin with the DDS library's own notices.
bool ends_with(const std::string & text, const std::string & suffix)
{
  // The size check comes first so that text.size() - suffix.size() cannot wrap around when the
  // text is shorter than the suffix. compare then matches only the last suffix.size() characters,
  // so notices printed earlier in the text do not matter. An empty suffix always matches.
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// What one run of the tool left behind, filled in by ros2() after the child has ended.
struct ProcessResult
{
  /// Exit code; 128 + the signal number when a signal ended the process.
  int exit_code = -1;
  // Standard output of the run, as returned by the child's output() once it has exited.
  std::string out;
  // Standard error, captured because ros2() asks for Errors::kCapture; tests search it for the
  // tool's error messages.
  std::string err;
  /// True when the process had to be killed at the time limit.
  bool timed_out = false;
};

// One talker process is shared by every test in the suite. It is started once in SetUpTestSuite
// and stopped in TearDownTestSuite, and each test starts a fresh ros2 child through ros2(). The
// talker keeps its state between tests, so parameters or lifecycle states that one test changes
// are still changed in the tests that run after it.
class Ros2Tool : public ::testing::Test
{
protected:
  // Runs once before the first test, so the DDS discovery cost is paid once for the whole suite
  // and not once per test.
  static void SetUpTestSuite()
  {
    // Its output goes to the test's own.
    process_testing::Options options;
    options.output = process_testing::Output::kInherit;
    options.errors = process_testing::Errors::kInherit;
    // The talker is started with only its executable path as arguments. Its process lives as long
    // as talker_ holds it.
    talker_ = std::make_unique<process_testing::ChildProcess>(
      std::vector<std::string>{TALKER_EXECUTABLE}, options);
    // Wait until the talker is in the graph, so that every test starts from a discovered peer.
    const ProcessResult ready = ros2({"param", "get", "/talker", "rate", "--timeout", "20"});
    // A zero exit means the tool reached /talker's parameter service within its own 20 second
    // timeout. On failure, the tool's error text is printed with the assertion.
    ASSERT_EQ(ready.exit_code, 0) << ready.err;
  }

  // Runs once after the last test.
  static void TearDownTestSuite()
  {
    // talker_ is null if SetUpTestSuite never got as far as creating the process.
    if (talker_) {
      // SIGINT gives the talker up to 5 seconds to shut down on its own, as it would after Ctrl-C.
      talker_->stop(seconds(5), SIGINT);
      // Dropping the pointer leaves no stopped process behind in the static member.
      talker_.reset();
    }
  }

  /// Runs the tool to its end; with `interrupt_after` it gets SIGINT at that time, as from a user
  /// pressing Ctrl-C. Generous limits keep slow sanitizer builds from failing, the tool's own
  /// --timeout decides how long a failure takes.
  static ProcessResult ros2(
    std::vector<std::string> arguments, std::optional<milliseconds> interrupt_after = std::nullopt)
  {
    // Ceiling for the whole run, including any time spent before the interrupt.
    const milliseconds limit = seconds(60);
    // The executable path becomes the first element, so callers pass only the tool's own
    // arguments.
    arguments.insert(arguments.begin(), ROS2_EXECUTABLE);
    process_testing::Options options;
    // Standard error is captured here, whereas the talker's is inherited.
    options.errors = process_testing::Errors::kCapture;
    process_testing::ChildProcess tool(arguments, options);
    ProcessResult result;
    milliseconds left = limit;
    // wait_for_exit yields an exit code only if the child ends within the given time. If the tool
    // has already exited before interrupt_after, no signal is sent and left stays at the full
    // limit.
    if (interrupt_after && !tool.wait_for_exit(*interrupt_after)) {
      tool.send_signal(SIGINT);
      // The interrupt delay is taken off the budget so that the whole run stays within about 60 s.
      // For example, interrupt_after = 6 s leaves 54 s for the tool to finish after SIGINT.
      left -= *interrupt_after;
    }
    std::optional<int> exit_code = tool.wait_for_exit(left);
    // Reaching this point means the tool ignored both its own --timeout and the interrupt.
    if (!exit_code) {
      result.timed_out = true;
      // Zero grace and SIGKILL end the child at once. The code returned by stop is used as the
      // exit code, so by the struct's rule it is 128 plus the signal number.
      exit_code = tool.stop(milliseconds(0), SIGKILL);
    }
    result.exit_code = *exit_code;
    // Output is read only after the child has ended, so it holds everything the tool printed.
    result.out = tool.output();
    result.err = tool.errors();
    return result;
  }

  // Shared across all tests through the static fixture members. It is null before the suite starts
  // and after it ends.
  static std::unique_ptr<process_testing::ChildProcess> talker_;
};

// Out-of-class definition that the static data member needs. It starts as null.
std::unique_ptr<process_testing::ChildProcess> Ros2Tool::talker_;

// Checks that the tool's own node is hidden from a plain listing and shown only with -a.
TEST_F(Ros2Tool, NodeListShowsThePeersButNotHiddenNodes)
{
  // --spin-time gives the tool 2 seconds of discovery before it prints the graph.
  const ProcessResult result = ros2({"node", "list", "--spin-time", "2"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  // An exact match, so the listing must hold just the talker process's two nodes, in sorted order.
  // Any other visible node on the domain would fail this check.
  EXPECT_EQ(result.out, "/lifecycle_talker\n/talker\n");

  const ProcessResult all = ros2({"node", "list", "-a", "--spin-time", "2"});
  // The tool's own node appears under a name beginning with /_ros2cli_. It is listed only with -a.
  EXPECT_NE(all.out.find("/_ros2cli_"), std::string::npos) << all.out;
}

TEST_F(Ros2Tool, TopicAndServiceListsShowNamesAndTypes)
{
  // -t adds each topic's type in brackets after its name.
  const ProcessResult topics = ros2({"topic", "list", "-t", "--spin-time", "2"});
  ASSERT_EQ(topics.exit_code, 0) << topics.err;
  // The trailing newline in the pattern makes the type the last thing on its line.
  EXPECT_NE(topics.out.find("/scan [sensor_msgs/msg/LaserScan]\n"), std::string::npos)
    << topics.out;
  EXPECT_NE(
    topics.out.find("/parameter_events [rcl_interfaces/msg/ParameterEvent]\n"), std::string::npos)
    << topics.out;

  // The same -t form lists services with their service types.
  const ProcessResult services = ros2({"service", "list", "-t", "--spin-time", "2"});
  ASSERT_EQ(services.exit_code, 0) << services.err;
  EXPECT_NE(
    services.out.find("/talker/get_parameters [rcl_interfaces/srv/GetParameters]\n"),
    std::string::npos)
    << services.out;
  EXPECT_NE(
    services.out.find("/lifecycle_talker/change_state [lifecycle_msgs/srv/ChangeState]\n"),
    std::string::npos)
    << services.out;
}

// Checks the YAML form of one received LaserScan, with and without array contents.
TEST_F(Ros2Tool, EchoOncePrintsTheMessageAsYaml)
{
  // --once makes the tool exit after the first message. --timeout bounds the wait if none arrives.
  const ProcessResult result = ros2({"topic", "echo", "/scan", "--once", "--timeout", "20"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  // The exact text, down to every float digit the talker's scan produces. Each message ends with
  // the --- separator line.
  EXPECT_EQ(
    result.out,
    "header:\n"
    "  stamp:\n"
    "    sec: 1700000000\n"
    "    nanosec: 250000000\n"
    "  frame_id: laser\n"
    "angle_min: -0.5\n"
    "angle_max: 0.5\n"
    "angle_increment: 0.5\n"
    "time_increment: 0.0\n"
    "scan_time: 0.10000000149011612\n"
    "range_min: 0.10000000149011612\n"
    "range_max: 30.0\n"
    "ranges:\n"
    "- 1.0\n"
    "- 2.5\n"
    "- 0.10000000149011612\n"
    "intensities:\n"
    "- 100.0\n"
    "- 100.0\n"
    "- 7.0\n"
    "---\n");

  // A relative name is taken from the root namespace; the type may be given explicitly.
  const ProcessResult typed = ros2(
    {"topic",
     "echo",
     "scan",
     "sensor_msgs/msg/LaserScan",
     "--once",
     "--no-arr",
     "--timeout",
     "20"});
  // The relative name scan resolves to /scan, so the same topic is read here.
  ASSERT_EQ(typed.exit_code, 0) << typed.err;
  // --no-arr replaces an array's values with a placeholder that gives its element type and length.
  // Here that is the 3 ranges from the first message.
  EXPECT_NE(typed.out.find("ranges: '<sequence type: float, length: 3>'\n"), std::string::npos)
    << typed.out;
}

TEST_F(Ros2Tool, HzReportsTheRateUntilInterrupted)
{
  // SIGINT arrives after 6 seconds. The tool is expected to treat it as a normal end and report
  // the statistics gathered so far.
  const ProcessResult result = ros2({"topic", "hz", "/scan", "--timeout", "20"}, seconds(6));
  // Zero, and not 128 plus SIGINT's number, shows that the tool handled the interrupt itself
  // instead of being ended by it.
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find("average rate: "), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("\tmin: "), std::string::npos) << result.out;
  EXPECT_NE(result.out.find(" window: "), std::string::npos) << result.out;
}

TEST_F(Ros2Tool, ParametersAreListedReadWrittenAndDumped)
{
  // Parameter names are printed one per line, indented by two spaces. The nested name
  // sensor.ranges appears in its dotted form.
  const ProcessResult list = ros2({"param", "list", "/talker"});
  ASSERT_EQ(list.exit_code, 0) << list.err;
  for (const char * line :
       {"  count\n", "  enabled\n", "  frame_id\n", "  rate\n", "  sensor.ranges\n"}) {
    EXPECT_NE(list.out.find(line), std::string::npos) << list.out;
  }
  // The position of frame_id before rate shows that the names come out sorted.
  EXPECT_LT(list.out.find("  frame_id\n"), list.out.find("  rate\n")) << "sorted: " << list.out;

  // Each get prints a type-specific prefix followed by the value in the tool's own rendering.
  const struct
  {
    const char * name;
    const char * expected;
  } gets[] = {
    {"count", "Integer value is: 5\n"},
    {"enabled", "Boolean value is: True\n"},
    {"frame_id", "String value is: laser\n"},
    {"sensor.ranges", "Double values are: array('d', [0.5, 30.0])\n"},
  };
  // Each parameter is read by a separate tool run.
  for (const auto & get : gets) {
    const ProcessResult result = ros2({"param", "get", "/talker", get.name});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, get.expected);
  }

  // This change to rate persists in the shared talker for the rest of the suite.
  const ProcessResult set = ros2({"param", "set", "/talker", "rate", "2.5"});
  EXPECT_EQ(set.exit_code, 0) << set.err;
  EXPECT_EQ(set.out, "Set parameter successful\n");
  // The node is named here without its leading slash and still resolves to /talker.
  EXPECT_EQ(ros2({"param", "get", "talker", "rate"}).out, "Double value is: 2.5\n");

  // A value of another type is refused by the node and nothing changes.
  const ProcessResult wrong = ros2({"param", "set", "/talker", "rate", "fast"});
  // The refusal reaches the caller as exit code 1, with the reason on standard error.
  EXPECT_EQ(wrong.exit_code, 1);
  EXPECT_NE(wrong.err.find("Setting parameter failed: Wrong parameter type"), std::string::npos)
    << wrong.err;
  // rate still reads 2.5, which shows that the refused set changed nothing.
  EXPECT_EQ(ros2({"param", "get", "/talker", "rate"}).out, "Double value is: 2.5\n");

  // dump prints the node's parameters as a parameter file.
  const ProcessResult dump = ros2({"param", "dump", "/talker"});
  ASSERT_EQ(dump.exit_code, 0) << dump.err;
  // rfind starting at position 0 is a starts-with test: the dump must open with the node name,
  // ros__parameters and the first parameters in order.
  EXPECT_EQ(
    dump.out.rfind(
      "/talker:\n  ros__parameters:\n    count: 5\n    enabled: true\n"
      "    frame_id: laser\n",
      0),
    0u)
    << dump.out;
  // The dotted name sensor.ranges is dumped as a nested sensor mapping that holds a ranges list.
  EXPECT_NE(
    dump.out.find("    rate: 2.5\n    sensor:\n      ranges:\n      - 0.5\n      - 30.0\n"),
    std::string::npos)
    << dump.out;

  // Asking for an undeclared parameter is an error with exit code 1.
  const ProcessResult unknown = ros2({"param", "get", "/talker", "no_such_parameter"});
  EXPECT_EQ(unknown.exit_code, 1);
  EXPECT_NE(unknown.err.find("Parameter not set"), std::string::npos) << unknown.err;

  // Values are typed as command-line overrides are; what has no parameter type (a mixed array)
  // is sent as the text itself.
  const struct
  {
    const char * name;
    const char * value;
    const char * expected;
  } typed[] = {
    {"count", "0x10", "Integer value is: 16\n"},
    {"enabled", "off", "Boolean value is: False\n"},
    {"frame_id", "[1, 2.5]", "String value is: [1, 2.5]\n"},
    {"sensor.ranges", "[0.25, 8.0]", "Double values are: array('d', [0.25, 8.0])\n"},
  };
  // For each row, the value is set as text and then read back to check which type the node stored.
  // For example, 0x10 is stored as the integer 16 and off as false.
  for (const auto & t : typed) {
    const ProcessResult result = ros2({"param", "set", "/talker", t.name, t.value});
    EXPECT_EQ(result.exit_code, 0) << t.name << ": " << result.err;
    // A separate get run confirms that the set reached the node and did not just print success.
    EXPECT_EQ(ros2({"param", "get", "/talker", t.name}).out, t.expected);
  }
  // The published scan carries frame_id; other tests expect it unchanged.
  EXPECT_EQ(ros2({"param", "set", "/talker", "frame_id", "laser"}).exit_code, 0);
}

// Steps /lifecycle_talker through its states using the lifecycle verbs. The node stays active
// afterwards.
TEST_F(Ros2Tool, LifecycleNodeIsDrivenThroughItsServices)
{
  // Only the talker process's lifecycle node has the lifecycle services, so it is the only one
  // listed.
  EXPECT_EQ(ros2({"lifecycle", "nodes", "--spin-time", "2"}).out, "/lifecycle_talker\n");
  // States print as their label followed by their id in brackets.
  EXPECT_EQ(ros2({"lifecycle", "get", "/lifecycle_talker"}).out, "unconfigured [1]\n");
  // Only the transitions available from the current state are listed, each with its start state
  // and goal state.
  EXPECT_EQ(
    ros2({"lifecycle", "list", "/lifecycle_talker"}).out,
    "- configure [1]\n\tStart: unconfigured\n\tGoal: configuring\n"
    "- shutdown [5]\n\tStart: unconfigured\n\tGoal: shuttingdown\n");

  // This moves the node from unconfigured to inactive.
  const ProcessResult configure = ros2({"lifecycle", "set", "/lifecycle_talker", "configure"});
  EXPECT_EQ(configure.exit_code, 0) << configure.err;
  EXPECT_EQ(configure.out, "Transitioning successful\n");
  EXPECT_EQ(ros2({"lifecycle", "get", "/lifecycle_talker"}).out, "inactive [2]\n");

  // Transitions may also be named by id.
  EXPECT_EQ(ros2({"lifecycle", "set", "/lifecycle_talker", "3"}).out, "Transitioning successful\n");
  // From inactive, transition id 3 leads to active.
  EXPECT_EQ(ros2({"lifecycle", "get", "/lifecycle_talker"}).out, "active [3]\n");

  // configure is not available from active, so the tool refuses it with exit code 1.
  const ProcessResult invalid = ros2({"lifecycle", "set", "/lifecycle_talker", "configure"});
  EXPECT_EQ(invalid.exit_code, 1);
  // The error text ends with the transitions that are valid from active. ends_with is used so that
  // any notices printed earlier do not matter.
  EXPECT_TRUE(ends_with(
    invalid.err,
    "Unknown transition requested, available ones are:\n- deactivate [4]\n- shutdown [7]\n"))
    << invalid.err;
  // The refused transition left the state unchanged.
  EXPECT_EQ(ros2({"lifecycle", "get", "/lifecycle_talker"}).out, "active [3]\n");
}

TEST_F(Ros2Tool, NodeInfoListsTheNodesTopicsAndServices)
{
  // node info prints every section, even those with no entries.
  const ProcessResult result = ros2({"node", "info", "/talker"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  // Sections are Subscribers, Publishers, Service Servers, Service Clients, Action Servers and
  // Action Clients. An empty section prints its heading and then a blank line.
  EXPECT_EQ(
    result.out,
    "/talker\n"
    "  Subscribers:\n"
    "\n"
    "  Publishers:\n"
    "    /parameter_events: rcl_interfaces/msg/ParameterEvent\n"
    "    /quiet: std_msgs/msg/Header\n"
    "    /rosout: rcl_interfaces/msg/Log\n"
    "    /scan: sensor_msgs/msg/LaserScan\n"
    "  Service Servers:\n"
    "    /talker/describe_parameters: rcl_interfaces/srv/DescribeParameters\n"
    "    /talker/get_parameter_types: rcl_interfaces/srv/GetParameterTypes\n"
    "    /talker/get_parameters: rcl_interfaces/srv/GetParameters\n"
    "    /talker/list_parameters: rcl_interfaces/srv/ListParameters\n"
    "    /talker/set_parameters: rcl_interfaces/srv/SetParameters\n"
    "    /talker/set_parameters_atomically: rcl_interfaces/srv/SetParametersAtomically\n"
    "  Service Clients:\n"
    "\n"
    "  Action Servers:\n"
    "\n"
    "  Action Clients:\n"
    "\n");

  // --timeout 1 bounds the search for the node, so the failure comes after about a second.
  const ProcessResult unknown = ros2({"node", "info", "/no_such_node", "--timeout", "1"});
  EXPECT_EQ(unknown.exit_code, 1);
  EXPECT_TRUE(ends_with(unknown.err, "Unable to find node '/no_such_node'\n")) << unknown.err;
}

/// The GID differs from run to run; it is checked for its form and then masked.
std::string with_gids_masked(const std::string & text)
{
  // Matches "GID: " followed by 24 two-digit lowercase hex bytes joined by dots and a newline.
  // regex_replace masks every such line, so each endpoint of a verbose listing is covered.
  const std::regex gid("GID: ([0-9a-f]{2}\\.){23}[0-9a-f]{2}\n");
  return std::regex_replace(text, gid, "GID: <gid>\n");
}

// Compares the short and verbose forms of topic info for /scan.
TEST_F(Ros2Tool, TopicInfoCountsEndpointsAndShowsTheirQos)
{
  // Without -v, only the type and the endpoint counts are printed.
  const ProcessResult brief = ros2({"topic", "info", "/scan"});
  ASSERT_EQ(brief.exit_code, 0) << brief.err;
  EXPECT_EQ(
    brief.out, "Type: sensor_msgs/msg/LaserScan\nPublisher count: 1\nSubscription count: 0\n");

  // -v adds a block for each endpoint with its node, GID and QoS.
  const ProcessResult verbose = ros2({"topic", "info", "/scan", "-v"});
  ASSERT_EQ(verbose.exit_code, 0) << verbose.err;
  // The GID is masked before the exact comparison because it changes from run to run.
  EXPECT_EQ(
    with_gids_masked(verbose.out),
    "Type: sensor_msgs/msg/LaserScan\n"
    "\n"
    "Publisher count: 1\n"
    "\n"
    "Node name: talker\n"
    "Node namespace: /\n"
    "Topic type: sensor_msgs/msg/LaserScan\n"
    "Endpoint type: PUBLISHER\n"
    "GID: <gid>\n"
    "QoS profile:\n"
    "  Reliability: RELIABLE\n"
    "  History (Depth): KEEP_LAST (10)\n"
    "  Durability: VOLATILE\n"
    "  Lifespan: Infinite\n"
    "  Deadline: Infinite\n"
    "  Liveliness: AUTOMATIC\n"
    "  Liveliness lease duration: Infinite\n"
    "\n"
    "Subscription count: 0\n"
    "\n");

  // --timeout 1 bounds the wait for the topic to appear.
  const ProcessResult unknown = ros2({"topic", "info", "/no_such_topic", "--timeout", "1"});
  EXPECT_EQ(unknown.exit_code, 1);
  EXPECT_TRUE(ends_with(unknown.err, "Unknown topic '/no_such_topic'\n")) << unknown.err;
}

// Checks both what pub prints and what a separate echo process receives.
TEST_F(Ros2Tool, TopicPubPrintsEachMessageAndTheSubscriberReceivesIt)
{
  // Standard error is captured so that a failed echo can be reported after it exits.
  process_testing::Options options;
  options.errors = process_testing::Errors::kCapture;
  // echo is started first and keeps running while pub runs. This gives pub a subscriber to wait
  // for.
  process_testing::ChildProcess echo(
    {ROS2_EXECUTABLE, "topic", "echo", "/chatter", "std_msgs/msg/String", "--once"}, options);

  // -w 1 makes pub wait for one matching subscription, which is the echo above, before it
  // publishes.
  const ProcessResult pub = ros2(
    {"topic",
     "pub",
     "/chatter",
     "std_msgs/msg/String",
     "{data: 'hello: world'}",
     "--once",
     "-w",
     "1"});
  // A non-zero exit here means pub failed; its standard error is printed with the assertion.
  ASSERT_EQ(pub.exit_code, 0) << pub.err;
  // The waiting line appears only because -w was given. The message is printed in its Python repr
  // form.
  EXPECT_EQ(
    pub.out,
    "Waiting for at least 1 matching subscription(s)...\n"
    "publisher: beginning loop\n"
    "publishing #1: std_msgs.msg.String(data='hello: world')\n"
    "\n");
  // echo exits on its own after --once. The 30 second wait only bounds a failure.
  const auto echo_exit = echo.wait_for_exit(seconds(30));
  ASSERT_TRUE(echo_exit.has_value());
  EXPECT_EQ(*echo_exit, 0) << echo.errors();
  // The value contains a colon, so echo prints it quoted in the YAML.
  EXPECT_EQ(echo.output(), "data: 'hello: world'\n---\n");

  // A number of messages at a rate, printing every second one.
  const ProcessResult times = ros2(
    {"topic",
     "pub",
     "/counted",
     "geometry_msgs/msg/Point",
     "{x: 1, y: -0.5}",
     "-t",
     "3",
     "-r",
     "20",
     "-p",
     "2"});
  // pub is expected to stop on its own once it has sent the three messages.
  ASSERT_EQ(times.exit_code, 0) << times.err;
  // There is no waiting line here because -w was not given. Fields left unset print as 0.0.
  EXPECT_EQ(
    times.out,
    "publisher: beginning loop\n"
    "publishing #2: geometry_msgs.msg.Point(x=1.0, y=-0.5, z=0.0)\n"
    "\n");

  // The misspelled field name dta is refused before anything is published.
  const ProcessResult bad = ros2({"topic", "pub", "/chatter", "std_msgs/msg/String", "{dta: x}"});
  EXPECT_EQ(bad.exit_code, 1);
  EXPECT_TRUE(
    ends_with(bad.err, "Failed to populate field: 'String' object has no attribute 'dta'\n"))
    << bad.err;
}

// Checks package and interface lookups, which need no running nodes.
TEST_F(Ros2Tool, PackagesAndInterfacesComeFromTheAmentIndex)
{
  const ProcessResult executables = ros2({"pkg", "executables", "ros2cli"});
  ASSERT_EQ(executables.exit_code, 0) << executables.err;
  // Each executable line is the package name followed by the executable name.
  EXPECT_EQ(executables.out, "ros2cli ros2\n");

  const ProcessResult list = ros2({"pkg", "list"});
  ASSERT_EQ(list.exit_code, 0) << list.err;
  // The leading newline in the pattern keeps names that merely end in ros2cli from matching.
  EXPECT_NE(list.out.find("\nros2cli\n"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("\nstd_msgs\n"), std::string::npos) << list.out;

  // prefix prints the install prefix followed by a newline.
  const ProcessResult prefix = ros2({"pkg", "prefix", "std_msgs"});
  ASSERT_EQ(prefix.exit_code, 0) << prefix.err;
  const ProcessResult share = ros2({"pkg", "prefix", "--share", "std_msgs"});
  // The share form is the prefix with its newline dropped and /share/std_msgs appended. For
  // example, P followed by a newline becomes P/share/std_msgs followed by a newline.
  EXPECT_EQ(share.out, prefix.out.substr(0, prefix.out.size() - 1) + "/share/std_msgs\n");
  const ProcessResult missing = ros2({"pkg", "prefix", "no_such_package"});
  EXPECT_EQ(missing.exit_code, 1);
  // The whole of standard error must be exactly this line.
  EXPECT_EQ(missing.err, "Package not found\n");

  const ProcessResult show = ros2({"interface", "show", "std_msgs/msg/Header"});
  ASSERT_EQ(show.exit_code, 0) << show.err;
  // The nested Time type is expanded in place with its fields indented by one tab, and its
  // comments are left out.
  EXPECT_EQ(
    show.out, "builtin_interfaces/Time stamp\n\tint32 sec\n\tuint32 nanosec\nstring frame_id\n");
  const ProcessResult commented =
    ros2({"interface", "show", "std_msgs/msg/Header", "--all-comments"});
  // --all-comments also shows the nested type's own comments at the nested indent.
  EXPECT_EQ(
    commented.out,
    "builtin_interfaces/Time stamp\n"
    "\t# Time in the ROS time model: seconds plus nanoseconds in [0, 1e9).\n"
    "\tint32 sec\n\tuint32 nanosec\nstring frame_id\n");

  const ProcessResult interfaces = ros2({"interface", "list"});
  ASSERT_EQ(interfaces.exit_code, 0) << interfaces.err;
  // A starts-with test: the full listing opens with the Messages section.
  EXPECT_EQ(interfaces.out.rfind("Messages:\n", 0), 0u) << interfaces.out;
  EXPECT_NE(interfaces.out.find("    std_msgs/msg/String\n"), std::string::npos);
  // ChangeState must come first under Services for this pattern to match.
  EXPECT_NE(
    interfaces.out.find("Services:\n    lifecycle_msgs/srv/ChangeState\n"), std::string::npos)
    << interfaces.out;
  EXPECT_NE(interfaces.out.find("\nActions:\n"), std::string::npos);
  // -s limits the listing to the Services section.
  const ProcessResult services = ros2({"interface", "list", "-s"});
  EXPECT_EQ(services.out.rfind("Services:\n", 0), 0u) << services.out;
  // Without its leading section, Messages must not appear anywhere.
  EXPECT_EQ(services.out.find("Messages:"), std::string::npos);
}

// Each failing case must end within the tool's own timeout, with exit code 1 and a message on
// standard error.
TEST_F(Ros2Tool, UnknownNamesAndTimeoutsExitNonZeroWithAMessage)
{
  // /talker is a plain node, so lifecycle get does not find it as a lifecycle node. /quiet has a
  // publisher but receives no messages within the timeout.
  const struct
  {
    std::vector<std::string> arguments;
    const char * message;
  } cases[] = {
    {{"param", "get", "/no_such_node", "rate", "--timeout", "1"}, "Node not found: /no_such_node"},
    {{"lifecycle", "get", "/talker", "--timeout", "1"}, "Node not found: /talker"},
    {{"topic", "echo", "/no_such_topic", "--timeout", "1"},
     "Could not determine the type for the passed topic"},
    {{"topic", "echo", "/scan", "no_such_msgs/msg/Scan", "--timeout", "1"},
     "unknown type 'no_such_msgs/msg/Scan'"},
    {{"topic", "echo", "/quiet", "--timeout", "1"}, "Timed out waiting for a message on '/quiet'"},
    {{"topic", "hz", "/quiet", "--timeout", "1"}, "Timed out waiting for a message on '/quiet'"},
  };
  // Each case is a separate tool run with --timeout 1.
  for (const auto & c : cases) {
    const ProcessResult result = ros2(c.arguments);
    EXPECT_EQ(result.exit_code, 1) << c.message;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    // A false timed_out shows that the tool ended the run itself, and ros2() did not have to kill
    // it at its 60 s limit.
    EXPECT_FALSE(result.timed_out) << c.message;
  }

  // Usage errors exit with 2, which keeps them apart from the failures above that exit with 1.
  const ProcessResult usage = ros2({"topic", "bogus"});
  EXPECT_EQ(usage.exit_code, 2);
  EXPECT_NE(usage.err.find("invalid verb 'bogus'"), std::string::npos) << usage.err;

  // Help goes to standard output and exits with 0.
  const ProcessResult help = ros2({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("Call `ros2 <command> -h` for more detailed usage."), std::string::npos);
}

}  // namespace
}  // namespace ros2cli_test
