// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rclcpp/node_interfaces/node_parameters.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "rcl_interfaces/srv/list_parameters.hpp"
#include "rclcpp/clock.hpp"
#include "rclcpp/create_publisher.hpp"
#include "rclcpp/exceptions.hpp"
#include "rclcpp/parameter_service.hpp"
#include "rclcpp/qos.hpp"
#include "rcpputils/scope_exit.hpp"

namespace rclcpp
{
namespace node_interfaces
{
namespace
{

using rcl_interfaces::msg::ParameterDescriptor;
using rcl_interfaces::msg::SetParametersResult;

// The reason is left empty on success.
SetParametersResult success()
{
  SetParametersResult result;
  result.successful = true;
  return result;
}

SetParametersResult failure(const std::string & reason)
{
  SetParametersResult result;
  result.successful = false;
  result.reason = reason;
  return result;
}

// Declaring a parameter turns this reason into an InvalidParameterTypeException; setting one
// returns it as a failed result.
SetParametersResult wrong_type(
  const std::string & name, ParameterType declared_type, ParameterType new_type)
{
  return failure(
    "Wrong parameter type, parameter {" + name + "} is of type {" + to_string(declared_type) +
    "}, setting it to {" + to_string(new_type) + "} is not allowed.");
}

/// Equal within a few hundred ulps, so that range bounds and steps given in decimal still match.
bool nearly_equal(double a, double b)
{
  const double scale = std::max(std::fabs(a), std::fabs(b));
  // Example: 0.1 * 3 gives 0.30000000000000004 against 0.3. The difference is about 5.6e-17, and
  // the bound is 0.3 * 2.2e-16 * 100, about 6.7e-15, so they count as equal. The floor of the
  // smallest normal double lets values at or near zero match.
  return std::fabs(a - b) <= std::max(
                               scale * std::numeric_limits<double>::epsilon() * 100.0,
                               std::numeric_limits<double>::min());
}

// Only the first entry of each range list is used. A value whose type has no matching range, such
// as a string, always passes.
SetParametersResult check_range(
  const ParameterDescriptor & descriptor, const ParameterValue & value)
{
  if (!descriptor.integer_range.empty() && value.get_type() == PARAMETER_INTEGER) {
    const auto & range = descriptor.integer_range.front();
    const int64_t v = value.get<int64_t>();
    // Both bounds are accepted even when they are off the step grid. With from 0, to 10 and step
    // 3, the value 10 passes although 10 % 3 is 1.
    if (v == range.from_value || v == range.to_value) {
      return success();
    }
    if (v < range.from_value || v > range.to_value) {
      return failure("Parameter {" + descriptor.name + "} doesn't comply with integer range.");
    }
    // Unsigned difference: exact for every in-range pair, even across the whole int64 span.
    const uint64_t offset = static_cast<uint64_t>(v) - static_cast<uint64_t>(range.from_value);
    // A step of 0 accepts any value in range. With from -5 and step 5, v = 10 gives offset 15,
    // which passes, and v = 7 gives offset 12, which fails.
    if (range.step != 0 && offset % range.step != 0) {
      return failure("Parameter {" + descriptor.name + "} doesn't comply with integer range.");
    }
    return success();
  }
  if (!descriptor.floating_point_range.empty() && value.get_type() == PARAMETER_DOUBLE) {
    const auto & range = descriptor.floating_point_range.front();
    const double v = value.get<double>();
    if (nearly_equal(v, range.from_value) || nearly_equal(v, range.to_value)) {
      return success();
    }
    // Written so that NaN fails too.
    if (!(v >= range.from_value && v <= range.to_value)) {
      return failure(
        "Parameter {" + descriptor.name + "} doesn't comply with floating point range.");
    }
    if (range.step != 0.0) {
      // Rounds to the nearest whole number of steps and checks that grid point. With from 0.0 and
      // step 0.1, 0.3 gives 2.9999999999999996, which rounds to 3, and 3 * 0.1 is nearly 0.3, so
      // it passes. 0.25 rounds to 3 and fails.
      const double steps = std::round((v - range.from_value) / range.step);
      if (!nearly_equal(v, range.from_value + steps * range.step)) {
        return failure(
          "Parameter {" + descriptor.name + "} doesn't comply with floating point range.");
      }
    }
  }
  // Also reached when the descriptor has no range matching the value's type.
  return success();
}

/// Refuses parameter changes from inside a set-parameters callback, which would recurse.
class ModificationGuard
{
public:
  // Holds a reference to modification_allowed_, which ask_set_callbacks clears while callbacks
  // run. The mutex is recursive, so a callback on the same thread could take the lock again; this
  // check is what stops it. Each mutating method builds one right after locking, and the throw
  // leaves state unchanged.
  explicit ModificationGuard(const bool & allowed)
  {
    if (!allowed) {
      throw exceptions::ParameterModifiedInCallbackException(
        "cannot set or declare a parameter, or change the callback from within set callback");
    }
  }
};

}  // namespace

NodeParameters::NodeParameters(
  const NodeBaseInterface::SharedPtr & node_base,
  const NodeTopicsInterface::SharedPtr & node_topics,
  const NodeServicesInterface::SharedPtr & node_services,
  rclcpp::Clock::SharedPtr clock,
  const std::map<std::string, rclcpp::ParameterValue> & parameter_overrides,
  bool start_parameter_services,
  bool start_parameter_event_publisher,
  const rclcpp::QoS & parameter_event_qos,
  bool allow_undeclared_parameters,
  bool automatically_declare_parameters_from_overrides)
: node_base_(node_base),
  clock_(std::move(clock)),
  parameter_overrides_(parameter_overrides),
  allow_undeclared_(allow_undeclared_parameters)
{
  // The publisher and service are created before overrides are declared, so those declarations are
  // already published as events.
  if (start_parameter_event_publisher) {
    events_publisher_ = rclcpp::create_publisher<rcl_interfaces::msg::ParameterEvent>(
      node_topics, "/parameter_events", parameter_event_qos);
  }
  if (start_parameter_services) {
    // The service keeps this raw pointer and calls back into this object from its request
    // handlers.
    parameter_service_ = std::make_shared<ParameterService>(node_base, node_services, this);
  }
  if (automatically_declare_parameters_from_overrides) {
    ParameterDescriptor descriptor;
    // Dynamic typing lets an override of any type be declared here and later set to a value of
    // another type.
    descriptor.dynamic_typing = true;
    for (const auto & [name, value] : parameter_overrides_) {
      if (!has_parameter(name)) {
        // ignore_override is true because the value passed already is the override.
        declare_parameter(name, value, descriptor, true);
      }
    }
  }
}

NodeParameters::~NodeParameters() = default;

const ParameterValue & NodeParameters::declare_parameter(
  const std::string & name,
  const ParameterValue & default_value,
  const ParameterDescriptor & parameter_descriptor,
  bool ignore_override)
{
  // PARAMETER_NOT_SET tells declare_with_type to take the type from the default value, unless the
  // descriptor asks for dynamic typing.
  return declare_with_type(
    name, PARAMETER_NOT_SET, default_value, parameter_descriptor, ignore_override);
}

const ParameterValue & NodeParameters::declare_parameter(
  const std::string & name,
  ParameterType type,
  const ParameterDescriptor & parameter_descriptor,
  bool ignore_override)
{
  if (type == PARAMETER_NOT_SET) {
    throw std::invalid_argument(
      "declare_parameter(): the provided parameter type cannot be rclcpp::PARAMETER_NOT_SET");
  }
  if (parameter_descriptor.dynamic_typing) {
    throw std::invalid_argument(
      "declare_parameter(): cannot declare parameter of specific type and pass descriptor with "
      "`dynamic_typing=true`");
  }
  // The empty value means the parameter is stored without a value unless an override supplies one.
  return declare_with_type(name, type, ParameterValue(), parameter_descriptor, ignore_override);
}

// The descriptor is taken by value so its name and type can be filled in without touching the
// caller's copy.
const ParameterValue & NodeParameters::declare_with_type(
  const std::string & name,
  ParameterType type,
  const ParameterValue & default_value,
  ParameterDescriptor descriptor,
  bool ignore_override)
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  ModificationGuard guard(modification_allowed_);
  if (name.empty()) {
    throw exceptions::InvalidParametersException("parameter name must not be empty");
  }
  if (parameters_.count(name) != 0) {
    throw exceptions::ParameterAlreadyDeclaredException(
      "parameter '" + name + "' has already been declared");
  }
  // The name argument always wins over any name already in the descriptor.
  descriptor.name = name;
  if (descriptor.dynamic_typing) {
    // Stored as unset here; apply_atomically records the real type once a value is applied.
    descriptor.type = PARAMETER_NOT_SET;
  } else {
    if (type == PARAMETER_NOT_SET) {
      type = default_value.get_type();
    }
    if (type == PARAMETER_NOT_SET) {
      throw exceptions::InvalidParameterTypeException(
        name, "cannot declare a statically typed parameter with an uninitialized value");
    }
    descriptor.type = type;
  }

  // A pointer avoids copying the value. An override for this name replaces the default unless
  // ignore_override is set.
  const ParameterValue * initial_value = &default_value;
  const auto override_it = parameter_overrides_.find(name);
  if (!ignore_override && override_it != parameter_overrides_.end()) {
    initial_value = &override_it->second;
  }

  // The entry is validated and run through the callbacks in a one-entry staging store. It reaches
  // parameters_ only after apply_atomically succeeds, so a refused declaration leaves nothing
  // declared. Example: a statically typed integer with a string override fails the type check and
  // throws InvalidParameterTypeException.
  ParameterStore staged{{name, ParameterInfo{ParameterValue(), descriptor}}};
  if (initial_value->get_type() == PARAMETER_NOT_SET) {
    // Declared with a type but no value yet: reads fail until a value is set.
    parameters_.insert(*staged.begin());
    return parameters_.at(name).value;
  }

  const auto applied = apply_atomically({Parameter(name, *initial_value)}, staged);
  if (!applied.result.successful) {
    if (applied.wrong_type) {
      throw exceptions::InvalidParameterTypeException(name, applied.result.reason);
    }
    throw exceptions::InvalidParameterValueException(
      "parameter '" + name + "' could not be set: " + applied.result.reason);
  }
  // The staged entry now holds the applied value and, for dynamic typing, its type.
  parameters_.insert(*staged.begin());

  rcl_interfaces::msg::ParameterEvent event;
  event.new_parameters.push_back(Parameter(name, *initial_value).to_parameter_msg());
  publish_event(event);
  // The reference points into the store and stops being valid once the parameter is undeclared.
  return parameters_.at(name).value;
}

// Only a declared, writable, dynamically typed parameter can be removed. The removal runs no set
// callbacks and publishes no event.
void NodeParameters::undeclare_parameter(const std::string & name)
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  ModificationGuard guard(modification_allowed_);
  const auto it = parameters_.find(name);
  if (it == parameters_.end()) {
    throw exceptions::ParameterNotDeclaredException(
      "cannot undeclare parameter '" + name + "' which has not yet been declared");
  }
  if (it->second.descriptor.read_only) {
    throw exceptions::ParameterImmutableException(
      "cannot undeclare parameter '" + name + "' because it is read-only");
  }
  if (!it->second.descriptor.dynamic_typing) {
    throw exceptions::InvalidParameterTypeException(
      name, "cannot undeclare an statically typed parameter");
  }
  parameters_.erase(it);
}

bool NodeParameters::has_parameter(const std::string & name) const
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return parameters_.count(name) != 0;
}

std::vector<SetParametersResult> NodeParameters::set_parameters(
  const std::vector<Parameter> & parameters)
{
  std::vector<SetParametersResult> results;
  results.reserve(parameters.size());
  // Each parameter goes through its own atomic set. Results therefore line up one to one with the
  // input, and a refused parameter does not undo earlier ones. An exception, such as an undeclared
  // name, stops the loop, and the parameters already set stay set.
  for (const auto & parameter : parameters) {
    results.push_back(set_parameters_atomically({parameter}));
  }
  return results;
}

SetParametersResult NodeParameters::set_parameters_atomically(
  const std::vector<Parameter> & parameters)
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  ModificationGuard guard(modification_allowed_);

  // Work on copies of the affected entries, so that a refusal leaves the store untouched.
  ParameterStore staged;
  for (const auto & parameter : parameters) {
    const std::string & name = parameter.get_name();
    if (name.empty()) {
      throw exceptions::InvalidParametersException("parameter name must not be empty");
    }
    const auto it = parameters_.find(name);
    if (it == parameters_.end()) {
      if (!allow_undeclared_) {
        throw exceptions::ParameterNotDeclaredException(
          "parameter '" + name + "' cannot be set because it was not declared");
      }
      // Declared on the fly, with the type of the value it is set to.
      ParameterDescriptor descriptor;
      descriptor.name = name;
      descriptor.type = parameter.get_type();
      staged.emplace(name, ParameterInfo{ParameterValue(), descriptor});
      continue;
    }
    if (it->second.descriptor.read_only) {
      // A read-only parameter refuses the whole batch with a result rather than an exception.
      return failure("parameter '" + name + "' cannot be set because it is read-only");
    }
    // If a name appears twice, the second insert does nothing; both values are checked and the
    // later one is written.
    staged.insert(*it);
  }

  // Nothing in parameters_ has changed yet, so returning a refusal here leaves the store as it
  // was.
  auto result = apply_atomically(parameters, staged).result;
  if (!result.successful) {
    return result;
  }

  rcl_interfaces::msg::ParameterEvent event;
  for (const auto & parameter : parameters) {
    const std::string & name = parameter.get_name();
    if (parameter.get_type() == PARAMETER_NOT_SET) {
      // Only a dynamically typed parameter gets here with no value: that undeclares it.
      if (parameters_.erase(name) != 0) {
        event.deleted_parameters.push_back(parameter.to_parameter_msg());
      }
    } else {
      const bool is_new = parameters_.count(name) == 0;
      // Copies the staged entry, which carries the new value and, for dynamic typing, the updated
      // type.
      parameters_[name] = staged.at(name);
      (is_new ? event.new_parameters : event.changed_parameters)
        .push_back(parameter.to_parameter_msg());
    }
  }
  // One event is published per successful call, even when its lists are empty.
  publish_event(event);
  return result;
}

// Works in three passes: it checks types and ranges for the whole batch, asks the callbacks once
// with the whole batch, then writes every value into the staged store. No entry is written unless
// every check passed. The flag in the result is true only for a type mismatch.
NodeParameters::ApplyResult NodeParameters::apply_atomically(
  const std::vector<Parameter> & parameters, ParameterStore & store)
{
  for (const auto & parameter : parameters) {
    const ParameterDescriptor & descriptor = store.at(parameter.get_name()).descriptor;
    const auto declared_type = static_cast<ParameterType>(descriptor.type);
    // A statically typed parameter also fails here when given no value, since PARAMETER_NOT_SET
    // differs from its declared type.
    if (!descriptor.dynamic_typing && declared_type != parameter.get_type()) {
      return {wrong_type(parameter.get_name(), declared_type, parameter.get_type()), true};
    }
    const auto in_range = check_range(descriptor, parameter.get_parameter_value());
    if (!in_range.successful) {
      return {in_range, false};
    }
  }
  const auto accepted = ask_set_callbacks(parameters);
  if (!accepted.successful) {
    return {accepted, false};
  }
  for (const auto & parameter : parameters) {
    ParameterInfo & info = store.at(parameter.get_name());
    if (info.descriptor.dynamic_typing) {
      // A dynamically typed entry takes the type of each new value, so describe_parameters reports
      // the current type.
      info.descriptor.type = parameter.get_type();
    }
    info.value = parameter.get_parameter_value();
  }
  return {accepted, false};
}

SetParametersResult NodeParameters::ask_set_callbacks(const std::vector<Parameter> & parameters)
{
  // The previous state is saved and restored at scope exit, even if a callback throws.
  const bool was_allowed = modification_allowed_;
  modification_allowed_ = false;
  RCPPUTILS_SCOPE_EXIT(modification_allowed_ = was_allowed);
  // Callbacks are asked newest first, because they are added at the front. Handles whose owner has
  // released them are pruned on the way.
  for (auto it = on_set_callbacks_.begin(); it != on_set_callbacks_.end();) {
    const auto handle = it->lock();
    if (!handle) {
      it = on_set_callbacks_.erase(it);
      continue;
    }
    auto result = handle->callback(parameters);
    if (!result.successful) {
      // The first refusal stops the loop, so later callbacks are not asked and the batch is
      // refused.
      return result;
    }
    ++it;
  }
  return success();
}

std::vector<Parameter> NodeParameters::get_parameters(const std::vector<std::string> & names) const
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  std::vector<Parameter> results;
  results.reserve(names.size());
  for (const auto & name : names) {
    const auto it = parameters_.find(name);
    if (it != parameters_.end()) {
      // A parameter declared by type but not yet set is returned with no value here, unlike
      // get_parameter, which throws.
      results.emplace_back(name, it->second.value);
    } else if (allow_undeclared_) {
      // Returns a parameter with no value. An undeclared name with undeclared parameters
      // disallowed throws instead, and no partial result is returned.
      results.emplace_back(name);
    } else {
      throw exceptions::ParameterNotDeclaredException(name);
    }
  }
  return results;
}

Parameter NodeParameters::get_parameter(const std::string & name) const
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  const auto it = parameters_.find(name);
  if (it == parameters_.end()) {
    if (allow_undeclared_) {
      return Parameter(name);
    }
    throw exceptions::ParameterNotDeclaredException(name);
  }
  // Only a statically typed parameter still waiting for its first value throws. A dynamically
  // typed one without a value is returned as unset.
  if (it->second.value.get_type() == PARAMETER_NOT_SET && !it->second.descriptor.dynamic_typing) {
    throw exceptions::ParameterUninitializedException(name);
  }
  return Parameter(name, it->second.value);
}

bool NodeParameters::get_parameter(const std::string & name, Parameter & parameter) const
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  const auto it = parameters_.find(name);
  // Never throws for a missing or unset parameter; both give false and leave the output untouched.
  if (it == parameters_.end() || it->second.value.get_type() == PARAMETER_NOT_SET) {
    return false;
  }
  parameter = Parameter(name, it->second.value);
  return true;
}

bool NodeParameters::get_parameters_by_prefix(
  const std::string & prefix, std::map<std::string, Parameter> & parameters) const
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // The added dot means prefix "a" matches "a.b" but not "ab" or "a" itself. An empty prefix
  // matches every name.
  const std::string dotted_prefix = prefix.empty() ? prefix : prefix + ".";
  bool found = false;
  for (const auto & [name, info] : parameters_) {
    if (
      name.size() > dotted_prefix.size() &&
      name.compare(0, dotted_prefix.size(), dotted_prefix) == 0) {
      // Keys lose the prefix, so "a.b.c" under "a" is stored as "b.c". Existing entries in the
      // output map are kept or overwritten, never cleared.
      parameters[name.substr(dotted_prefix.size())] = Parameter(name, info.value);
      found = true;
    }
  }
  return found;
}

std::vector<ParameterDescriptor> NodeParameters::describe_parameters(
  const std::vector<std::string> & names) const
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  std::vector<ParameterDescriptor> results;
  results.reserve(names.size());
  for (const auto & name : names) {
    const auto it = parameters_.find(name);
    if (it != parameters_.end()) {
      results.push_back(it->second.descriptor);
    } else if (allow_undeclared_) {
      // An undeclared name gets a default descriptor carrying only its name.
      ParameterDescriptor unknown;
      unknown.name = name;
      results.push_back(unknown);
    } else {
      throw exceptions::ParameterNotDeclaredException(name);
    }
  }
  return results;
}

std::vector<uint8_t> NodeParameters::get_parameter_types(
  const std::vector<std::string> & names) const
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  std::vector<uint8_t> results;
  results.reserve(names.size());
  for (const auto & name : names) {
    const auto it = parameters_.find(name);
    if (it != parameters_.end()) {
      // Reports the type of the current value, so a parameter declared by type but not yet set
      // reports PARAMETER_NOT_SET.
      results.push_back(it->second.value.get_type());
    } else if (allow_undeclared_) {
      results.push_back(PARAMETER_NOT_SET);
    } else {
      throw exceptions::ParameterNotDeclaredException(name);
    }
  }
  return results;
}

rcl_interfaces::msg::ListParametersResult NodeParameters::list_parameters(
  const std::vector<std::string> & prefixes, uint64_t depth) const
{
  using rcl_interfaces::srv::ListParameters;
  const char separator = '.';
  // Counts separators in the rest of the name. With depth 1, "a" has 0 separators and is listed,
  // while "a.b" has 1 and is not. DEPTH_RECURSIVE lifts the limit.
  const auto within_depth = [depth, separator](const std::string & rest) {
    return depth == ListParameters::Request::DEPTH_RECURSIVE ||
           static_cast<uint64_t>(std::count(rest.begin(), rest.end(), separator)) < depth;
  };

  std::lock_guard<std::recursive_mutex> lock(mutex_);
  rcl_interfaces::msg::ListParametersResult result;
  for (const auto & entry : parameters_) {
    const std::string & name = entry.first;
    // With no prefixes, every name within the depth is listed.
    const bool listed_by_default = prefixes.empty() && within_depth(name);
    const bool under_a_prefix =
      std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string & prefix) {
        // A name equal to a prefix is listed at any depth.
        if (name == prefix) {
          return true;
        }
        const std::string dotted = prefix + separator;
        // The rest of the name keeps its leading dot. With prefix "a" and depth 1, "a.b" leaves
        // ".b" with 1 separator and is not listed; depth 2 lists it.
        return name.compare(0, dotted.size(), dotted) == 0 &&
               within_depth(name.substr(prefix.size()));
      });
    if (!listed_by_default && !under_a_prefix) {
      continue;
    }
    result.names.push_back(name);
    // Records the part before the last separator, without duplicates. "a.b.c" adds "a.b", and a
    // name with no dot adds nothing.
    const size_t last_separator = name.rfind(separator);
    if (last_separator != std::string::npos) {
      const std::string name_prefix = name.substr(0, last_separator);
      if (
        std::find(result.prefixes.begin(), result.prefixes.end(), name_prefix) ==
        result.prefixes.end()) {
        result.prefixes.push_back(name_prefix);
      }
    }
  }
  return result;
}

OnSetParametersCallbackHandle::SharedPtr NodeParameters::add_on_set_parameters_callback(
  OnParametersSetCallbackType callback)
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  ModificationGuard guard(modification_allowed_);
  // Only a weak reference is kept. The caller must hold the returned handle; once it is released,
  // the callback stops being asked and is pruned on the next set.
  auto handle = std::make_shared<OnSetParametersCallbackHandle>();
  handle->callback = std::move(callback);
  // Front insertion makes the newest callback the first one asked.
  on_set_callbacks_.emplace_front(handle);
  return handle;
}

void NodeParameters::remove_on_set_parameters_callback(
  const OnSetParametersCallbackHandle * const handler)
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  ModificationGuard guard(modification_allowed_);
  // Matches by address. A handle already released by its owner no longer matches, so removing it
  // throws.
  const auto it = std::find_if(
    on_set_callbacks_.begin(),
    on_set_callbacks_.end(),
    [handler](const OnSetParametersCallbackHandle::WeakPtr & weak) {
      return weak.lock().get() == handler;
    });
  if (it == on_set_callbacks_.end()) {
    throw std::runtime_error("Callback doesn't exist");
  }
  on_set_callbacks_.erase(it);
}

const std::map<std::string, ParameterValue> & NodeParameters::get_parameter_overrides() const
{
  // Holds every override given at construction, including those for names never declared.
  return parameter_overrides_;
}

void NodeParameters::set_event_observer(EventObserver observer)
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  event_observer_ = std::move(observer);
}

// Callers hold the mutex here, so the observer runs under the parameter lock.
void NodeParameters::publish_event(rcl_interfaces::msg::ParameterEvent & event) const
{
  // Node name and timestamp are filled in at publish time, overwriting whatever the caller set.
  event.node = node_base_->get_fully_qualified_name();
  event.stamp = clock_->now();
  // The publisher is absent when the event publisher was not started; the observer still receives
  // the event.
  if (events_publisher_) {
    events_publisher_->publish(event);
  }
  if (event_observer_) {
    event_observer_(event);
  }
}

}  // namespace node_interfaces
}  // namespace rclcpp
