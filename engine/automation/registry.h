#pragma once
// Registry: the game's state and operations as the automation protocol names them.
// Paths are "<target>.<member>": "common.TotalCoin" for the global state record, or
// "CanvasManager.isOpenTab" for a member of that controller's published instance (class names
// without namespace; the last '.' separates the member). One line per member:
//
//   auto common = reg.group("common");
//   common.field("TotalCoin", &common::TotalCoin);               // a global variable
//   common.field("level", [] { return common::save_current_level; }, [](int v) { common::save_current_level = v; });
//   auto canvas = reg.controller("CanvasManager", &CanvasManager::Instants);
//   canvas.field("isOpenTab", &CanvasManager::isOpenTab);        // a data member
//   canvas.field("handHintRunning", [](CanvasManager& c) { return c.handHintRunning(); });  // read-only
//   canvas.method("onShowUI", &CanvasManager::onShowUI);         // one signature per name
//   GR_REGISTER_FIELDS(canvas, CANVASMANAGER_FIELDS);            // every field of the class's list
//
// - A controller's plain fields are listed once beside its class (field_list.h) and registered
//   from that list: a field added to the list is reachable without a second edit here.
// - A controller is registered with its published instance pointer (or a getter); while it
//   is null, its members answer "CanvasManager has no instance in scene 'X'". Registering
//   from awake with `this` works too; remove("CanvasManager") in onDestroy then.
// - Arguments and set values are converted to the declared C++ types (value_convert.h); a
//   mismatch is refused with the 1-based argument index and the expected type.
// - Registering a name again replaces it. Members may be added and removed from inside a
//   get/set/call (a method that loads a scene).
#include <concepts>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/automation/value.h"
#include "engine/automation/value_convert.h"

namespace gr::automation {

struct Result {
  Value value;
  std::string error;  // empty: success
  bool ok() const { return error.empty(); }
  static Result fail(std::string message) { return Result{Value(), std::move(message)}; }
};

namespace detail {

template <size_t I, class T>
bool convertOne(const Value& v, T& out, std::string& error, const std::string& who) {
  std::string why;
  if (Convert<T>::from(v, out, &why)) return true;
  error = who + ": argument " + std::to_string(I + 1) + ' ' + mismatchText<T>(v, why);
  return false;
}

template <class Tuple, size_t... I>
bool convertArgs(const std::vector<Value>& args, Tuple& out, std::string& error, const std::string& who,
                 std::index_sequence<I...>) {
  return (convertOne<I>(args[I], std::get<I>(out), error, who) && ...);
}

template <class Tuple, size_t... I>
std::string argNames(std::index_sequence<I...>) {
  std::string out;
  ((out += (I ? ", " : "") + Convert<std::tuple_element_t<I, Tuple>>::name()), ...);
  return out;
}

template <class Ret, class Args>
std::string signatureText() {
  std::string text = '(' + argNames<Args>(std::make_index_sequence<std::tuple_size_v<Args>>{}) + ") -> ";
  if constexpr (std::is_void_v<Ret>)
    return text + "null";
  else
    return text + Convert<std::decay_t<Ret>>::name();
}

// A controller callable's parameters without its leading T& (member pointers have none).
template <bool MemberPointer, class Args>
struct ControllerArgs {
  using type = Args;
};
template <class Args>
struct ControllerArgs<false, Args> {
  using type = typename DropFirst<Args>::type;
};

// Converts `args` to `Args` and calls fn(converted...), wrapping the return value.
template <class Ret, class Args, class Fn>
Result invokeConverted(const std::string& who, const std::vector<Value>& args, Fn&& fn) {
  constexpr size_t n = std::tuple_size_v<Args>;
  if (args.size() != n) {
    return Result::fail(who + " takes " + std::to_string(n) + (n == 1 ? " argument" : " arguments") + ", got " +
                        std::to_string(args.size()));
  }
  Args converted;
  std::string error;
  if (!convertArgs(args, converted, error, who, std::make_index_sequence<n>{})) return Result::fail(error);
  if constexpr (std::is_void_v<Ret>) {
    std::apply(fn, std::move(converted));
    return {};
  } else {
    return Result{Convert<std::decay_t<Ret>>::to(std::apply(fn, std::move(converted))), {}};
  }
}

template <class V, class Assign>
Result assignConverted(const std::string& who, const Value& value, Assign&& assign) {
  V converted{};
  std::string why;
  if (!Convert<V>::from(value, converted, &why)) return Result::fail(who + ' ' + mismatchText<V>(value, why));
  assign(std::move(converted));
  return {};
}

}  // namespace detail

class Registry {
 public:
  struct Field {
    std::function<Result()> get;
    std::function<Result(const Value&)> set;  // empty: read-only
    std::string type;
  };
  struct Method {
    std::function<Result(const std::vector<Value>&)> call;
    std::string signature;  // "(int, string) -> bool"
  };
  struct Entry {
    std::string name;
    std::string type;  // a field's type, or a method's signature
  };

  class Group;
  template <class T>
  class Controller;

  Registry() = default;
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // Free members under "<name>." ("common"); an empty name registers top-level paths.
  Group group(std::string name);
  // A controller class and where its instance is published.
  template <class T>
  Controller<T> controller(std::string name, T** published) {
    return Controller<T>(*this, std::move(name), [published] { return *published; });
  }
  template <class T>
  requires std::is_class_v<T> Controller<T> controller(std::string name, T* instance) {
    return Controller<T>(*this, std::move(name), [instance] { return instance; });
  }
  template <std::invocable Get>
  auto controller(std::string name, Get instance) {
    using T = std::remove_pointer_t<std::invoke_result_t<Get>>;
    return Controller<T>(*this, std::move(name), std::function<T*()>(std::move(instance)));
  }

  void addField(std::string path, Field field);
  void addMethod(std::string path, Method method);
  // Drops every member of `target` (a controller going away).
  void remove(std::string_view target);

  Result get(std::string_view path) const;
  Result set(std::string_view path, const Value& value) const;
  Result call(std::string_view target, std::string_view method, const std::vector<Value>& args) const;
  bool hasField(std::string_view path) const { return fields_.find(path) != fields_.end(); }
  std::vector<Entry> fields() const;   // sorted by name
  std::vector<Entry> methods() const;  // "Target.method", sorted
  // Up to 8 registered names close to `path`: small edit distance, same prefix or same member.
  std::vector<std::string> nearNames(std::string_view path, bool methods) const;

  // Names the scene in "X has no instance in scene 'Y'".
  void setSceneName(std::function<std::string()> sceneName) { sceneName_ = std::move(sceneName); }
  std::string missingInstance(std::string_view target) const;

 private:
  std::string unknownText(std::string_view kind, std::string_view path, bool methods) const;

  std::map<std::string, Field, std::less<>> fields_;
  std::map<std::string, Method, std::less<>> methods_;
  std::function<std::string()> sceneName_;
};

class Registry::Group {
 public:
  Group(Registry& reg, std::string prefix) : reg_(reg), prefix_(std::move(prefix)) {}

  // A pointer to a global variable (read-write; read-only when const), or a getter.
  template <class X>
  Group& field(std::string_view name, X source) {
    if constexpr (std::is_pointer_v<X> && !std::is_function_v<std::remove_pointer_t<X>>) {
      using V = std::remove_cv_t<std::remove_pointer_t<X>>;
      Field f{[source] { return Result{Convert<V>::to(*source), {}}; }, {}, Convert<V>::name()};
      if constexpr (!std::is_const_v<std::remove_pointer_t<X>>) {
        f.set = [who = path(name), source](const Value& v) {
          return detail::assignConverted<V>(who, v, [source](V&& x) { *source = std::move(x); });
        };
      }
      reg_.addField(path(name), std::move(f));
    } else {
      using V = std::decay_t<std::invoke_result_t<X>>;
      reg_.addField(path(name), Field{[source] {
                                        return Result{Convert<V>::to(source()), {}};
                                      },
                                      {},
                                      Convert<V>::name()});
    }
    return *this;
  }
  // A getter and a setter taking one value.
  template <class Get, class Set>
  Group& field(std::string_view name, Get get, Set set) {
    using V = std::decay_t<std::invoke_result_t<Get>>;
    using In = std::tuple_element_t<0, typename Signature<Set>::Args>;
    Field f{[get] {
              return Result{Convert<V>::to(get()), {}};
            },
            [who = path(name), set](const Value& v) { return detail::assignConverted<In>(who, v, set); },
            Convert<V>::name()};
    reg_.addField(path(name), std::move(f));
    return *this;
  }
  template <class Fn>
  Group& method(std::string_view name, Fn fn) {
    using Sig = Signature<Fn>;
    using Args = typename Sig::Args;
    reg_.addMethod(path(name), Method{[who = path(name), fn](const std::vector<Value>& args) {
                                        return detail::invokeConverted<typename Sig::Return, Args>(who, args, fn);
                                      },
                                      detail::signatureText<typename Sig::Return, Args>()});
    return *this;
  }

 private:
  std::string path(std::string_view name) const {
    return prefix_.empty() ? std::string(name) : prefix_ + '.' + std::string(name);
  }
  Registry& reg_;
  std::string prefix_;
};

template <class T>
class Registry::Controller {
 public:
  using Class = T;

  Controller(Registry& reg, std::string name, std::function<T*()> instance)
      : reg_(reg), name_(std::move(name)), instance_(std::move(instance)) {}

  // A data member pointer (read-write unless const), or a read-only getter taking T&.
  template <class X>
  Controller& field(std::string_view member, X source) {
    const std::string who = path(member);
    if constexpr (std::is_member_object_pointer_v<X>) {
      using Ref = decltype(std::invoke(source, std::declval<T&>()));
      using V = std::decay_t<Ref>;
      Field f{getter([source](T& t) { return Convert<V>::to(std::invoke(source, t)); }), {}, Convert<V>::name()};
      if constexpr (!std::is_const_v<std::remove_reference_t<Ref>>) {
        f.set = setter<V>(who, [source](T& t, V&& v) { std::invoke(source, t) = std::move(v); });
      }
      reg_.addField(who, std::move(f));
    } else {
      using V = std::decay_t<std::invoke_result_t<X, T&>>;
      reg_.addField(who, Field{getter([source](T& t) { return Convert<V>::to(source(t)); }), {}, Convert<V>::name()});
    }
    return *this;
  }
  // get(T&) -> V and set(T&, V).
  template <class Get, class Set>
  Controller& field(std::string_view member, Get get, Set set) {
    using V = std::decay_t<std::invoke_result_t<Get, T&>>;
    using In = std::tuple_element_t<1, typename Signature<Set>::Args>;
    const std::string who = path(member);
    reg_.addField(who, Field{getter([get](T& t) { return Convert<V>::to(get(t)); }),
                             setter<In>(who, [set](T& t, In&& v) { set(t, std::move(v)); }), Convert<V>::name()});
    return *this;
  }
  // A member function pointer, or a callable taking T& first.
  template <class Fn>
  Controller& method(std::string_view member, Fn fn) {
    using Sig = Signature<Fn>;
    using Args = typename detail::ControllerArgs<std::is_member_function_pointer_v<Fn>, typename Sig::Args>::type;
    using Ret = typename Sig::Return;
    const std::string who = path(member);
    auto call = [who, fn, instance = instance_, reg = &reg_](const std::vector<Value>& args) {
      T* t = instance();
      if (!t) return Result::fail(reg->missingInstance(who.substr(0, who.rfind('.'))));
      return detail::invokeConverted<Ret, Args>(
          who, args, [&](auto&&... a) -> Ret { return std::invoke(fn, *t, std::forward<decltype(a)>(a)...); });
    };
    reg_.addMethod(who, Method{std::move(call), detail::signatureText<Ret, Args>()});
    return *this;
  }

 private:
  std::string path(std::string_view member) const { return name_ + '.' + std::string(member); }
  template <class Read>
  std::function<Result()> getter(Read read) const {
    return [read, instance = instance_, reg = &reg_, name = name_] {
      T* t = instance();
      if (!t) return Result::fail(reg->missingInstance(name));
      return Result{read(*t), {}};
    };
  }
  template <class V, class Write>
  std::function<Result(const Value&)> setter(const std::string& who, Write write) const {
    return [who, write, instance = instance_, reg = &reg_, name = name_](const Value& v) {
      T* t = instance();
      if (!t) return Result::fail(reg->missingInstance(name));
      return detail::assignConverted<V>(who, v, [&](V&& x) { write(*t, std::move(x)); });
    };
  }

  Registry& reg_;
  std::string name_;
  std::function<T*()> instance_;
};

inline Registry::Group Registry::group(std::string name) { return Group(*this, std::move(name)); }

}  // namespace gr::automation

// Registers every entry of a field list (field_list.h) on a Registry::Controller, as
// controller.field("name", &Class::name) would, one per entry. The member must have the
// list's type, so a list kept beside hand-written members cannot name them wrongly.
#define GR_REGISTER_FIELDS(controller, LIST)                                                 \
  do {                                                                                       \
    auto&& grFieldsTarget = (controller);                                                    \
    using GrFieldsClass = typename std::remove_reference_t<decltype(grFieldsTarget)>::Class; \
    LIST(GR_REGISTER_LIST_ENTRY)                                                             \
  } while (false)

#define GR_REGISTER_LIST_ENTRY(type, name, ...)                                   \
  static_assert(std::is_same_v<decltype(GrFieldsClass::name), type>,              \
                #name ": the member's type differs from its field list's entry"); \
  grFieldsTarget.field(#name, &GrFieldsClass::name);
