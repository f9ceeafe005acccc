// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rcl_interfaces/srv/list_parameters.hpp"
#include "rclcpp/detail/parameter_overrides.hpp"
#include "rclcpp/exceptions.hpp"
#include "rclcpp/node.hpp"
#include "rclcpp/node_interfaces/node_parameters.hpp"
#include "rclcpp/utilities.hpp"

namespace
{

using rcl_interfaces::msg::ParameterDescriptor;
using rclcpp::Parameter;
using rclcpp::ParameterValue;

/// A node without parameter services or events: these tests look at the store alone.
class NodeParameters : public ::testing::Test
{
protected:
  // rclcpp is initialised once for the whole suite. Each test's node stays alive in node_ until
  // that test's fixture is destroyed.
  static void SetUpTestSuite()
  {
    rclcpp::init(0, nullptr);
  }
  static void TearDownTestSuite()
  {
    rclcpp::shutdown();
  }

  // Services and the event publisher are switched off whatever the caller's options say. Each call
  // replaces node_, and node_ keeps the node alive while the returned interface is used.
  std::shared_ptr<rclcpp::node_interfaces::NodeParametersInterface> make_params(
    rclcpp::NodeOptions options = rclcpp::NodeOptions())
  {
    options.start_parameter_services(false).start_parameter_event_publisher(false);
    node_ = std::make_shared<rclcpp::Node>("parameter_store", options);
    return node_->get_node_parameters_interface();
  }

  std::shared_ptr<rclcpp::Node> node_;
};

// max_range takes the override 30.0 over its default 10.0, and the type comes from the default.
// debug passes ignore_override = true, so it keeps false. scan_topic_name has no override, so it
// keeps its default. The stored overrides still hold debug:=true even though it was ignored.
TEST_F(NodeParameters, DefaultFixesTheTypeAndOverridesWinUnlessIgnored)
{
  const auto params = make_params(
    rclcpp::NodeOptions().arguments({"--ros-args", "-p", "max_range:=30.0", "-p", "debug:=true"}));
  EXPECT_EQ(params->declare_parameter("max_range", ParameterValue(10.0)), ParameterValue(30.0));
  EXPECT_EQ(
    params->declare_parameter("debug", ParameterValue(false), ParameterDescriptor(), true),
    ParameterValue(false));
  EXPECT_EQ(
    params->declare_parameter("scan_topic_name", ParameterValue("filter_scan")),
    ParameterValue("filter_scan"));
  EXPECT_EQ(params->get_parameter("max_range").get_value<double>(), 30.0);
  EXPECT_EQ(params->describe_parameters({"max_range"}).at(0).type, rclcpp::PARAMETER_DOUBLE);
  EXPECT_EQ(params->get_parameter_overrides().at("debug"), ParameterValue(true));
}

/// A launch value of the wrong type (integer 0 for a double) must stop the declaration with a
/// message naming the parameter, and must not leave the parameter half-declared.
TEST_F(NodeParameters, OverrideOfAnotherTypeFailsTheDeclaration)
{
  // "0" parses as an integer, not a double, so it clashes with the double default.
  const auto params =
    make_params(rclcpp::NodeOptions().arguments({"--ros-args", "-p", "min_range:=0"}));
  try {
    params->declare_parameter("min_range", ParameterValue(0.0));
    FAIL() << "an integer override of a double parameter must be refused";
  } catch (const rclcpp::exceptions::InvalidParameterTypeException & ex) {
    EXPECT_STREQ(
      ex.what(),
      "parameter 'min_range' has invalid type: Wrong parameter type, parameter {min_range} is of "
      "type {double}, setting it to {integer} is not allowed.");
  }
  // The failed declaration must leave nothing behind, so a later declaration can still succeed.
  EXPECT_FALSE(params->has_parameter("min_range"));
}

TEST_F(NodeParameters, WrongTypeReadNamesTheParameter)
{
  const auto params = make_params();
  params->declare_parameter("min_points_per_line", ParameterValue(5));
  // The stored integer reads back through get_value<int>.
  EXPECT_EQ(static_cast<int>(params->get_parameter("min_points_per_line").get_value<int>()), 5);
  try {
    // The exception text must contain both the quoted name and the expected and actual type names.
    params->get_parameter("min_points_per_line").get_value<double>();
    FAIL() << "reading an integer parameter as double must throw";
  } catch (const rclcpp::exceptions::InvalidParameterTypeException & ex) {
    EXPECT_NE(std::string(ex.what()).find("'min_points_per_line'"), std::string::npos);
    EXPECT_NE(std::string(ex.what()).find("expected [double] got [integer]"), std::string::npos);
  }
}

TEST_F(NodeParameters, SettingAnotherTypeIsRefusedAndChangesNothing)
{
  const auto params = make_params();
  params->declare_parameter("unsafe_distance", ParameterValue(1.0));
  // set_parameters judges each parameter on its own and returns one result per entry, in order.
  // The third entry succeeds even though the first two fail.
  const auto results = params->set_parameters(
    {Parameter("unsafe_distance", 2),
     Parameter("unsafe_distance", "far"),
     Parameter("unsafe_distance", 1.5)});
  ASSERT_EQ(results.size(), 3u);
  EXPECT_FALSE(results[0].successful);
  EXPECT_EQ(
    results[0].reason,
    "Wrong parameter type, parameter {unsafe_distance} is of type {double}, setting it to "
    "{integer} is not allowed.");
  EXPECT_FALSE(results[1].successful);
  EXPECT_TRUE(results[2].successful);
  // The last successful set decides the value: 1.5, not the refused 2 or "far".
  EXPECT_EQ(params->get_parameter("unsafe_distance").as_double(), 1.5);
  // Setting "no value" would undeclare it: refused too for a statically typed parameter.
  EXPECT_FALSE(params->set_parameters_atomically({Parameter("unsafe_distance")}).successful);
  EXPECT_TRUE(params->has_parameter("unsafe_distance"));
}

TEST_F(NodeParameters, AtomicSetIsAllOrNothing)
{
  const auto params = make_params();
  params->declare_parameter("a", ParameterValue(1));
  params->declare_parameter("b", ParameterValue("x"));
  // a would be valid on its own, but b gets an integer for a string, so the whole set is refused
  // and a stays 1.
  const auto refused = params->set_parameters_atomically({Parameter("a", 2), Parameter("b", 3)});
  EXPECT_FALSE(refused.successful);
  EXPECT_EQ(params->get_parameter("a").as_int(), 1);
  EXPECT_EQ(params->get_parameter("b").as_string(), "x");

  EXPECT_TRUE(
    params->set_parameters_atomically({Parameter("a", 2), Parameter("b", "y")}).successful);
  EXPECT_EQ(params->get_parameter("a").as_int(), 2);
  EXPECT_EQ(params->get_parameter("b").as_string(), "y");

  // An undeclared name throws rather than producing a failed result, and it too leaves a
  // unchanged.
  EXPECT_THROW(
    params->set_parameters_atomically({Parameter("a", 3), Parameter("undeclared", 1)}),
    rclcpp::exceptions::ParameterNotDeclaredException);
  EXPECT_EQ(params->get_parameter("a").as_int(), 2);
}

TEST_F(NodeParameters, DescriptorLimitsAreEnforced)
{
  const auto params = make_params();
  ParameterDescriptor read_only;
  read_only.read_only = true;
  params->declare_parameter("fixed", ParameterValue(1), read_only);
  const auto result = params->set_parameters_atomically({Parameter("fixed", 2)});
  EXPECT_FALSE(result.successful);
  EXPECT_EQ(result.reason, "parameter 'fixed' cannot be set because it is read-only");

  ParameterDescriptor ranged;
  ranged.integer_range.resize(1);
  ranged.integer_range[0].from_value = 0;
  ranged.integer_range[0].to_value = 10;
  ranged.integer_range[0].step = 5;
  // The range is 0 to 10 in steps of 5. 10 is two steps from 0 and allowed. 7 lies between steps.
  // 15 is above to_value. The range applies to the declared value too, so 11 throws.
  params->declare_parameter("stepped", ParameterValue(5), ranged);
  EXPECT_TRUE(params->set_parameters_atomically({Parameter("stepped", 10)}).successful);
  EXPECT_FALSE(params->set_parameters_atomically({Parameter("stepped", 7)}).successful);
  EXPECT_FALSE(params->set_parameters_atomically({Parameter("stepped", 15)}).successful);
  EXPECT_THROW(
    params->declare_parameter("out_of_range", ParameterValue(11), ranged),
    rclcpp::exceptions::InvalidParameterValueException);

  ParameterDescriptor real_range;
  real_range.floating_point_range.resize(1);
  real_range.floating_point_range[0].from_value = 0.0;
  real_range.floating_point_range[0].to_value = 1.0;
  real_range.floating_point_range[0].step = 0.1;
  // The range is 0 to 1 in steps of 0.1. 0.7 is seven steps and passes. 0.75 lies between steps.
  // NaN is refused.
  params->declare_parameter("ratio", ParameterValue(0.3), real_range);
  EXPECT_TRUE(params->set_parameters_atomically({Parameter("ratio", 0.7)}).successful);
  EXPECT_FALSE(params->set_parameters_atomically({Parameter("ratio", 0.75)}).successful);
  EXPECT_FALSE(params->set_parameters_atomically({Parameter("ratio", std::nan(""))}).successful);
}

TEST_F(NodeParameters, DeclarationMistakesThrowTheRosExceptions)
{
  const auto params = make_params();
  params->declare_parameter("once", ParameterValue(true));
  // Declaring the same name twice, an empty name, or a value with no type each throws its own
  // rclcpp exception.
  EXPECT_THROW(
    params->declare_parameter("once", ParameterValue(true)),
    rclcpp::exceptions::ParameterAlreadyDeclaredException);
  EXPECT_THROW(
    params->declare_parameter("", ParameterValue(true)),
    rclcpp::exceptions::InvalidParametersException);
  EXPECT_THROW(
    params->declare_parameter("no_value", ParameterValue()),
    rclcpp::exceptions::InvalidParameterTypeException);
  EXPECT_THROW(params->get_parameter("never"), rclcpp::exceptions::ParameterNotDeclaredException);
  Parameter untouched("kept", 1);
  // The overload with an output parameter returns false for an undeclared name and leaves the
  // output as it was (still 1).
  EXPECT_FALSE(params->get_parameter("never", untouched));
  EXPECT_EQ(untouched.as_int(), 1);

  // Declared with a type only: it exists but cannot be read until a value arrives.
  params->declare_parameter("later", rclcpp::PARAMETER_STRING);
  // A parameter declared with only a type exists but throws on read until a string is set.
  EXPECT_TRUE(params->has_parameter("later"));
  EXPECT_THROW(params->get_parameter("later"), rclcpp::exceptions::ParameterUninitializedException);
  EXPECT_TRUE(params->set_parameters_atomically({Parameter("later", "now")}).successful);
  EXPECT_EQ(params->get_parameter("later").as_string(), "now");

  // A statically typed parameter cannot be undeclared. dynamic_typing lets loose change from
  // integer to string and lets it be undeclared.
  EXPECT_THROW(
    params->undeclare_parameter("once"), rclcpp::exceptions::InvalidParameterTypeException);
  ParameterDescriptor dynamic;
  dynamic.dynamic_typing = true;
  params->declare_parameter("loose", ParameterValue(1), dynamic);
  EXPECT_TRUE(params->set_parameters_atomically({Parameter("loose", "text")}).successful);
  params->undeclare_parameter("loose");
  EXPECT_FALSE(params->has_parameter("loose"));
}

TEST_F(NodeParameters, SetCallbacksMayVetoButNotModify)
{
  const auto params = make_params();
  params->declare_parameter("speed", ParameterValue(1.0));
  // The callback sees the proposed parameters before they are stored. It refuses anything above
  // 2.0, and its reason becomes the result's reason.
  auto handle = params->add_on_set_parameters_callback([&](const std::vector<Parameter> & changes) {
    rcl_interfaces::msg::SetParametersResult result;
    result.successful = changes.at(0).as_double() <= 2.0;
    result.reason = result.successful ? "" : "too fast";
    return result;
  });
  EXPECT_TRUE(params->set_parameters_atomically({Parameter("speed", 2.0)}).successful);
  const auto vetoed = params->set_parameters_atomically({Parameter("speed", 3.0)});
  EXPECT_FALSE(vetoed.successful);
  EXPECT_EQ(vetoed.reason, "too fast");
  // The vetoed 3.0 is not stored, so the value stays at the last accepted 2.0.
  EXPECT_EQ(params->get_parameter("speed").as_double(), 2.0);

  // Removal takes the raw pointer of the handle returned at registration. After that, 3.0 passes.
  params->remove_on_set_parameters_callback(handle.get());
  EXPECT_TRUE(params->set_parameters_atomically({Parameter("speed", 3.0)}).successful);

  // The callback sets a parameter from inside a set. The outer call then throws
  // ParameterModifiedInCallbackException instead of returning the callback's result.
  auto recursive = params->add_on_set_parameters_callback([&](const std::vector<Parameter> &) {
    params->set_parameters_atomically({Parameter("speed", 0.0)});
    return rcl_interfaces::msg::SetParametersResult();
  });
  EXPECT_THROW(
    params->set_parameters_atomically({Parameter("speed", 1.0)}),
    rclcpp::exceptions::ParameterModifiedInCallbackException);
  recursive.reset();  // a dropped handle unregisters the callback
  EXPECT_TRUE(params->set_parameters_atomically({Parameter("speed", 1.0)}).successful);
}

/// A declaration refused by a set callback is a bad value, whatever the callback's reason says;
/// only a value of the wrong type is a type error.
TEST_F(NodeParameters, DeclarationVetoedByACallbackIsAValueError)
{
  const auto params = make_params();
  // The callback vetoes every change, declarations included. Its reason is wrapped after "could
  // not be set: ", and the declaration throws InvalidParameterValueException even though the text
  // mentions a type.
  auto handle = params->add_on_set_parameters_callback([](const std::vector<Parameter> &) {
    rcl_interfaces::msg::SetParametersResult result;
    result.successful = false;
    result.reason = "Wrong parameter type, as this callback puts it";
    return result;
  });
  try {
    params->declare_parameter("speed", ParameterValue(1.0));
    FAIL() << "the callback's veto must stop the declaration";
  } catch (const rclcpp::exceptions::InvalidParameterValueException & ex) {
    EXPECT_STREQ(
      ex.what(),
      "parameter 'speed' could not be set: Wrong parameter type, as this callback puts it");
  }
  // A declaration vetoed by the callback leaves the parameter undeclared.
  EXPECT_FALSE(params->has_parameter("speed"));
}

TEST_F(NodeParameters, ListingByPrefixAndDepth)
{
  const auto params = make_params();
  for (const char * name :
       {"a", "sensor.range", "sensor.lidar.rate", "sensor.lidar.frame", "z.y"}) {
    params->declare_parameter(name, ParameterValue(1));
  }
  using rcl_interfaces::srv::ListParameters;
  // The full recursive listing has the 5 declared names plus the 5 every node has, giving 10. The
  // expected prefixes are in exactly the order given.
  auto all = params->list_parameters({}, ListParameters::Request::DEPTH_RECURSIVE);
  // Besides these, every node has use_sim_time and four qos_overrides./parameter_events ones.
  EXPECT_EQ(all.names.size(), 10u);
  EXPECT_EQ(
    all.prefixes,
    (std::vector<std::string>{
      "qos_overrides./parameter_events.publisher", "sensor.lidar", "sensor", "z"}));
  // Depth 1 with no prefix keeps only names without a dot: a and use_sim_time.
  EXPECT_EQ(params->list_parameters({}, 1).names, (std::vector<std::string>{"a", "use_sim_time"}));
  // As in rclcpp, the depth below a prefix counts the separator after the prefix too.
  EXPECT_TRUE(params->list_parameters({"sensor"}, 1).names.empty());
  // Under prefix sensor, depth 2 admits sensor.range (one separator) but not sensor.lidar.rate
  // (two). Depth 0 lists all three sensor names.
  EXPECT_EQ(
    params->list_parameters({"sensor"}, 2).names, (std::vector<std::string>{"sensor.range"}));
  EXPECT_EQ(params->list_parameters({"sensor"}, 0).names.size(), 3u);

  std::map<std::string, Parameter> lidar;
  // The prefix and its dot are stripped from the keys, leaving rate and frame. The call returns
  // false when no name matches.
  EXPECT_TRUE(params->get_parameters_by_prefix("sensor.lidar", lidar));
  EXPECT_EQ(lidar.size(), 2u);
  EXPECT_EQ(lidar.count("rate"), 1u);
  EXPECT_FALSE(params->get_parameters_by_prefix("nothing", lidar));
}

/// A parameter store built on a node's interfaces, with the options NodeOptions offers.
std::shared_ptr<rclcpp::node_interfaces::NodeParameters> make_store(
  const std::shared_ptr<rclcpp::Node> & node,
  const std::map<std::string, ParameterValue> & overrides,
  bool allow_undeclared,
  bool declare_overrides)
{
  // The two false arguments keep parameter services and the event publisher off, as make_params
  // does. The last two arguments choose whether undeclared names are allowed and whether overrides
  // declare themselves.
  return std::make_shared<rclcpp::node_interfaces::NodeParameters>(
    node->get_node_base_interface(),
    node->get_node_topics_interface(),
    node->get_node_services_interface(),
    node->get_clock(),
    overrides,
    false,
    false,
    rclcpp::ParameterEventsQoS(),
    allow_undeclared,
    declare_overrides);
}

TEST_F(NodeParameters, UndeclaredNamesWhenTheStoreAllowsThem)
{
  // make_params is called only to create node_, whose interfaces feed the separate store.
  make_params();
  const auto params = make_store(node_, {}, true, false);
  // With undeclared names allowed, reading an unknown name gives an unset parameter instead of
  // throwing. Setting it creates it, get_parameter_types reports PARAMETER_NOT_SET for names never
  // set, and describe still returns a descriptor carrying the name.
  EXPECT_EQ(params->get_parameter("free").get_type(), rclcpp::PARAMETER_NOT_SET);
  EXPECT_TRUE(params->set_parameters_atomically({Parameter("free", 4)}).successful);
  EXPECT_EQ(params->get_parameter("free").as_int(), 4);
  EXPECT_EQ(
    params->get_parameter_types({"free", "other"}),
    (std::vector<uint8_t>{rclcpp::PARAMETER_INTEGER, rclcpp::PARAMETER_NOT_SET}));
  EXPECT_EQ(params->describe_parameters({"other"}).at(0).name, "other");
}

TEST_F(NodeParameters, OverridesDeclareThemselvesWhenAsked)
{
  make_params();
  // Overrides are resolved for "/parameter_store" from the -p rule and from the options' parameter
  // list. "[1, 2]" parses as an integer array. Because declare_overrides is true, both names exist
  // without any declaration.
  const auto params = make_store(
    node_,
    rclcpp::detail::resolve_parameter_overrides(
      "/parameter_store", {"-p", "from_rule:=[1, 2]"}, {Parameter("from_options", "x")}),
    false,
    true);
  EXPECT_EQ(params->get_parameter("from_rule").as_integer_array(), (std::vector<int64_t>{1, 2}));
  EXPECT_EQ(params->get_parameter("from_options").as_string(), "x");
  // Declared from overrides they are dynamically typed.
  EXPECT_TRUE(params->set_parameters_atomically({Parameter("from_options", 1.5)}).successful);
}

}  // namespace

namespace
{

/// The process command line and the node's own arguments both feed the overrides; the node's own
/// come later and so win.
TEST(CommandLineOverrides, NodeArgumentsWinOverProcessArguments)
{
  // argv has eight entries and is passed as count 8, so the process arguments give a=1, b=1 and
  // c="on", which parses as the boolean true.
  const char * argv[] = {"test", "--ros-args", "-p", "a:=1", "-p", "b:=1", "-p", "c:=on"};
  rclcpp::init(8, argv);
  {
    // The node is scoped in braces so it is destroyed before the shutdown below. Its own -p b:=2.5
    // replaces the process value of b.
    rclcpp::Node node(
      "command_line",
      rclcpp::NodeOptions()
        .arguments({"--ros-args", "-p", "b:=2.5"})
        .start_parameter_services(false)
        .start_parameter_event_publisher(false));
    const auto & overrides = node.get_node_parameters_interface()->get_parameter_overrides();
    EXPECT_EQ(overrides.at("a"), ParameterValue(1));
    EXPECT_EQ(overrides.at("b"), ParameterValue(2.5));
    EXPECT_EQ(overrides.at("c"), ParameterValue(true));
  }
  // This test calls init itself instead of using the fixture, so it also shuts down itself.
  rclcpp::shutdown();
}

}  // namespace
