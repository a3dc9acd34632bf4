/*
 * Loads JSON into whatever a describe function visits and reports mistakes as an AssetError with
 * the file and a JSON pointer. ReadJsonFile parses the text; a JsonFieldReader then looks each
 * field up through Member, which also marks the name as claimed, so that Finish, run after
 * describe, can reject members nobody asked for. References are not resolved here but queued in
 * references_ with their setters. When plan_ is set, field visits are also noted there as
 * FieldSteps. Nested records go through the same process with a reader of their own.
 */
#include "engine/core/JsonFieldsReader.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Template.h"

namespace engine {

using nlohmann::json;

namespace {

std::string Escape(std::string_view name) { return JsonPointerToken(name); }

// Accepts an array of minN to n numbers. Elements the array does not reach keep what `out` held,
// and after a false return `out` may be partly written, so callers pass a local buffer.
bool ReadFloats(const json& v, float* out, size_t n, size_t minN) {
  if (!v.is_array() || v.size() < minN || v.size() > n) return false;
  for (size_t i = 0; i < v.size(); ++i)
    if (!ToFloat(v[i], out[i])) return false;
  return true;
}

// Follows a parse that failed, to name the value it stopped in: the JSON pointer and the byte offset.
class ErrorLocator final : public nlohmann::json_sax<json> {
 public:
  std::string pointer;
  size_t byte = 0;

  bool null() override { return Scalar(); }
  bool boolean(bool) override { return Scalar(); }
  bool number_integer(number_integer_t) override { return Scalar(); }
  bool number_unsigned(number_unsigned_t) override { return Scalar(); }
  bool number_float(number_float_t, const string_t&) override { return Scalar(); }
  bool string(string_t&) override { return Scalar(); }
  bool binary(binary_t&) override { return Scalar(); }
  bool start_object(size_t) override { return Open(false); }
  bool key(string_t& name) override {
    open_.back().key = name;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(size_t) override { return Open(true); }
  bool end_array() override { return Close(); }
  // Joins the open levels into a pointer. For {"a":[1,1e999]} the parse stops with key "a" and
  // index 1 open, which gives "/a/1". Returning false ends the parse.
  bool parse_error(size_t position, const std::string&, const json::exception&) override {
    byte = position;
    for (const Level& l : open_) pointer += "/" + (l.array ? std::to_string(l.index) : Escape(l.key));
    return false;
  }

 private:
  // One open container. In an array, index is the number of values already finished, and so the
  // position of the one being read; in an object, key is the last key seen.
  struct Level {
    bool array;
    size_t index = 0;
    std::string key;
  };
  bool Scalar() {
    if (!open_.empty()) ++open_.back().index;
    return true;
  }
  bool Open(bool array) {
    open_.push_back({array, 0, {}});
    return true;
  }
  // A closed container is itself a finished value of the one around it, so it advances that one
  // just as a scalar does.
  bool Close() {
    open_.pop_back();
    return Scalar();
  }
  std::vector<Level> open_;
};

size_t LineAt(const std::string& text, size_t byte) {
  return 1 + size_t(std::count(text.begin(), text.begin() + long(std::min(byte, text.size())), '\n'));
}

}  // namespace
json ReadJsonFile(const std::string& path, const std::string& displayName) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AssetError(displayName, "", "cannot open the file");
  std::stringstream ss;
  // An empty file inserts nothing, which marks ss as failed but not `in` as bad; the empty text
  // then goes on to the parser, which rejects it.
  ss << in.rdbuf();
  if (in.bad()) throw AssetError(displayName, "", "cannot read the file");
  std::string text = ss.str();
  // The parser takes a NUL byte for the end of the input and would pass whatever follows it unseen.
  if (size_t nul = text.find('\0'); nul != std::string::npos)
    throw AssetError(displayName, "",
                     "not valid JSON (line " + std::to_string(LineAt(text, nul)) + "): a NUL byte");
  // parse_error derives from json::exception, so its handler has to stand first. It carries its
  // own byte offset; the general one does not, which is why that handler needs another pass over
  // the text.
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    throw AssetError(displayName, "",
                     "not valid JSON (line " + std::to_string(LineAt(text, e.byte)) + "): " + e.what());
  } catch (const json::exception& e) {
    // Well-formed but out of reach, such as 1e999: the second pass finds the value it stands in.
    ErrorLocator where;
    json::sax_parse(text, &where);
    throw AssetError(
        displayName, where.pointer,
        "number out of range (line " + std::to_string(LineAt(text, where.byte)) + "): " + e.what());
  }
}

JsonFieldReader::JsonFieldReader(const json& object, std::string file, std::string jsonPath,
                                 const TemplateLibrary* library, std::vector<PendingReference>* references,
                                 GameObject* scopeRoot)
    : object_(object),
      file_(std::move(file)),
      path_(std::move(jsonPath)),
      library_(library),
      references_(references),
      scopeRoot_(scopeRoot) {
  // The lookups by key rely on this. For a nested record, path_ already names the member that has
  // the wrong type.
  if (!object_.is_object()) throw AssetError(file_, path_, "expected an object");
}

// The suffix addresses an element inside the field: "Points" in group "Path" with suffix "/2" ends
// in "/Path/Points/2". The group is the one the latest Member call left behind, so an error has to
// be built before another field is looked up.
AssetError JsonFieldReader::At(std::string_view name, const std::string& message,
                               const std::string& suffix) const {
  // A member read from under its heading's group is named with the group in its path.
  std::string group = memberGroup_.empty() ? "" : "/" + Escape(memberGroup_);
  return AssetError(file_, path_ + group + "/" + Escape(name) + suffix, message);
}

void JsonFieldReader::Fail(std::string_view name, const std::string& message,
                           const std::string& suffix) const {
  throw At(name, message, suffix);
}

void JsonFieldReader::Heading(std::string_view text) {
  // Kept even when the file has no such group, because Rejection names an absent field under its
  // heading.
  heading_ = std::string(text);
  auto it = object_.find(text);
  if (it != object_.end() && it->is_object()) {
    // Only an object is claimed as a group. A member of that name with another type stays
    // unclaimed, and Finish reports it unless a field asks for it.
    claimed_.insert(std::string(text));
    group_ = &*it;
    groupName_ = std::string(text);
  } else {
    // Closes the previous heading's group; otherwise the fields that follow would still be looked
    // up in it.
    group_ = nullptr;
    groupName_.clear();
  }
}

const json* JsonFieldReader::Member(std::string_view name) {
  // A field may stand under its heading's group or, for hand-written files, at the top level.
  memberGroup_.clear();
  if (group_) {
    // Names are claimed whether or not the file holds them: asking for a name is what makes it
    // known, and Finish compares the file's members with that set.
    claimedInGroup_[groupName_].insert(std::string(name));
    auto it = group_->find(name);
    // The group wins over the top level. Returning here leaves a second copy at the top level
    // unclaimed, so Finish reports it unless that name is claimed elsewhere.
    if (it != group_->end()) {
      memberGroup_ = groupName_;
      return &*it;
    }
  }
  claimed_.insert(std::string(name));
  auto it = object_.find(name);
  return it == object_.end() ? nullptr : &*it;
}

void JsonFieldReader::Finish(std::string_view recordName) const {
  for (auto it = object_.begin(); it != object_.end(); ++it) {
    if (!claimed_.count(it.key()))
      throw AssetError(file_, path_ + "/" + Escape(it.key()),
                       "unknown field \"" + it.key() + "\" of " + std::string(recordName));
    // Only members used as a heading's group are checked one level down; the contents of other
    // members are left to the field that read them.
    auto group = claimedInGroup_.find(it.key());
    if (group == claimedInGroup_.end() || !it->is_object()) continue;
    for (auto f = it->begin(); f != it->end(); ++f)
      if (!group->second.count(f.key()))
        throw AssetError(file_, path_ + "/" + Escape(it.key()) + "/" + Escape(f.key()),
                         "unknown field \"" + f.key() + "\" under \"" + it.key() + "\"");
  }
  if (afterRecord_) throw *afterRecord_;
}

// Returns null when no plan is being recorded, so callers test the result. They fill the step
// before the next Note on the same reader, since adding to plan_ may move earlier steps.
FieldStep* JsonFieldReader::Note(FieldStep::Kind kind, std::string_view name, bool present) {
  if (!plan_) return nullptr;
  FieldStep& s = plan_->emplace_back();
  s.kind = kind;
  s.name = std::string(name);
  s.present = present;
  return &s;
}

void JsonFieldReader::Value(std::string_view name, FieldPtr field) {
  const bool present = ReadValue(name, field);
  // Copied after the read, so the plan holds the converted value, such as a Quat instead of the
  // file's three angles. An absent field is noted without a value.
  if (FieldStep* s = Note(FieldStep::Kind::Value, name, present); s && present)
    std::visit([&](auto* p) { s->value.emplace<std::remove_pointer_t<decltype(p)>>(*p); }, field);
}

bool JsonFieldReader::ReadValue(std::string_view name, FieldPtr field) {
  // An absent member leaves the field at the value it had, which thus serves as the default. Every
  // mismatch below throws, so a true result means the value was present and stored.
  const json* m = Member(name);
  if (!m) return false;
  const json& v = *m;
  std::visit(
      [&](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_same_v<T, bool>) {
          if (!v.is_boolean()) Fail(name, "expected true or false");
          *p = v.get<bool>();
        } else if constexpr (std::is_same_v<T, int>) {
          // The parser stores 3.0 as a floating-point number, so it is refused here although its
          // value is whole.
          if (!v.is_number_integer()) Fail(name, "expected a whole number");
          // Read as 64 bits so that 2147483648 fails the range check instead of wrapping to a
          // negative int.
          auto i = v.get<int64_t>();
          if (i < INT32_MIN || i > INT32_MAX) Fail(name, "number out of range");
          *p = int(i);
        } else if constexpr (std::is_same_v<T, float>) {
          if (!v.is_number()) Fail(name, "expected a number");
          if (!ToFloat(v, *p)) Fail(name, "number out of range");
        } else if constexpr (std::is_same_v<T, std::string>) {
          if (!v.is_string()) Fail(name, "expected a string");
          *p = v.get<std::string>();
        } else if constexpr (std::is_same_v<T, Vec2>) {
          float f[2];
          if (!ReadFloats(v, f, 2, 2)) Fail(name, "expected [x, y]");
          *p = {f[0], f[1]};
        } else if constexpr (std::is_same_v<T, Vec3>) {
          float f[3];
          if (!ReadFloats(v, f, 3, 3)) Fail(name, "expected [x, y, z]");
          *p = {f[0], f[1], f[2]};
        } else if constexpr (std::is_same_v<T, Quat>) {
          float f[3];
          if (!ReadFloats(v, f, 3, 3)) Fail(name, "expected Euler angles [x, y, z] in degrees");
          *p = Quat::Euler(f[0], f[1], f[2]);
        } else if constexpr (std::is_same_v<T, Color>) {
          // Alpha stays 1 when the file gives only three numbers.
          float f[4] = {1, 1, 1, 1};
          if (!ReadFloats(v, f, 4, 3)) Fail(name, "expected [r, g, b] or [r, g, b, a]");
          *p = {f[0], f[1], f[2], f[3]};
        } else if constexpr (std::is_same_v<T, std::vector<float>>) {
          if (!v.is_array()) Fail(name, "expected a list of numbers");
          // The file's list replaces the default one instead of extending it, so an empty array
          // gives an empty list.
          p->clear();
          for (size_t i = 0; i < v.size(); ++i) {
            float f = 0;
            if (!ToFloat(v[i], f)) Fail(name, "expected a number in float range", "/" + std::to_string(i));
            p->push_back(f);
          }
        } else if constexpr (std::is_same_v<T, std::vector<int>>) {
          if (!v.is_array()) Fail(name, "expected a list of whole numbers");
          p->clear();
          for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number_integer()) Fail(name, "expected a whole number", "/" + std::to_string(i));
            auto n = v[i].get<int64_t>();
            if (n < INT32_MIN || n > INT32_MAX) Fail(name, "number out of range", "/" + std::to_string(i));
            p->push_back(int(n));
          }
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
          if (!v.is_array()) Fail(name, "expected a list of strings");
          p->clear();
          for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_string()) Fail(name, "expected a string", "/" + std::to_string(i));
            p->push_back(v[i].get<std::string>());
          }
        } else if constexpr (std::is_same_v<T, std::vector<Vec3>>) {
          if (!v.is_array()) Fail(name, "expected a list of [x, y, z]");
          p->clear();
          for (size_t i = 0; i < v.size(); ++i) {
            float f[3];
            if (!ReadFloats(v[i], f, 3, 3)) Fail(name, "expected [x, y, z]", "/" + std::to_string(i));
            p->push_back({f[0], f[1], f[2]});
          }
        } else if constexpr (std::is_same_v<T, TemplateRef>) {
          if (v.is_null()) {
            // null clears the reference and returns before the path checks. Entries of a template
            // list have no such case and must be strings.
            p->path.clear();
            return;
          }
          if (!v.is_string()) Fail(name, "expected a template path");
          p->path = v.get<std::string>();
          // The location is checked before the library is asked about the path. Without a library,
          // existence goes unchecked.
          CheckInside(name, p->path);
          if (library_ && !library_->Exists(p->path)) Fail(name, "template \"" + p->path + "\" not found");
        } else if constexpr (std::is_same_v<T, std::vector<TemplateRef>>) {
          if (!v.is_array()) Fail(name, "expected a list of template paths");
          p->clear();
          for (size_t i = 0; i < v.size(); ++i) {
            std::string at = "/" + std::to_string(i);
            if (!v[i].is_string()) Fail(name, "expected a template path", at);
            TemplateRef r{v[i].get<std::string>()};
            CheckInside(name, r.path, at);
            if (library_ && !library_->Exists(r.path))
              Fail(name, "template \"" + r.path + "\" not found", at);
            p->push_back(r);
          }
        } else if constexpr (std::is_same_v<T, AssetPath>) {
          if (v.is_null()) {
            p->path.clear();
            return;
          }
          if (!v.is_string()) Fail(name, "expected an asset path");
          p->path = v.get<std::string>();
          CheckInside(name, p->path);
          // An empty asset path skips the existence check, which an empty template path does not.
          if (library_ && !p->path.empty() && !library_->Exists(p->path))
            Fail(name, "asset \"" + p->path + "\" not found");
        }
      },
      field);
  return true;
}

void JsonFieldReader::CheckInside(std::string_view name, const std::string& path,
                                  const std::string& suffix) const {
  // An empty answer means the path is accepted; otherwise it is the reason, and becomes part of
  // the message.
  if (std::string why = TemplateLibrary::OutsideRoot(path); !why.empty())
    Fail(name, "\"" + path + "\": " + why, suffix);
}

AssetError JsonFieldReader::Rejection(std::initializer_list<std::string_view> fields,
                                      const std::string& message) {
  // Member is called for its side effect too: it sets the group that At puts in the path, so the
  // error points to where the file really holds the field.
  for (std::string_view name : fields)
    if (Member(name)) return At(name, message);
  // None is in the file: the first is named where it belongs, under its heading, as the file would hold it.
  memberGroup_ = heading_;
  // With heading "Movement" and an absent "MoveSpeed", the path ends in "/Movement/MoveSpeed".
  // With no field names given, it ends in "value".
  return At(fields.size() ? *fields.begin() : std::string_view("value"), message);
}

bool JsonFieldReader::Reject(std::initializer_list<std::string_view> fields, const std::string& message) {
  throw Rejection(fields, message);
}

bool JsonFieldReader::RejectAfterRecord(std::initializer_list<std::string_view> fields,
                                        const std::string& message) {
  // The first broken rule is kept and later ones are dropped. The error is built now because the
  // heading and group will have moved on by the time Finish throws it.
  if (!afterRecord_) afterRecord_ = Rejection(fields, message);
  return false;
}

void JsonFieldReader::Enum(std::string_view name, int& value, std::span<const std::string_view> names) {
  const bool present = ReadEnum(name, value, names);
  // Unlike Value, this records the current value even when the member is absent; the step's
  // present flag tells the two cases apart.
  if (FieldStep* s = Note(FieldStep::Kind::Enum, name, present)) s->enumValue = value;
}

// Accepts a name or its number, the number being the index in `names`: with {"Left", "Right"},
// both "Right" and 1 store 1, while -1 and 2 are out of range.
bool JsonFieldReader::ReadEnum(std::string_view name, int& value, std::span<const std::string_view> names) {
  const json* m = Member(name);
  if (!m) return false;
  if (m->is_string()) {
    auto s = m->get<std::string>();
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == s) {
        value = int(i);
        return true;
      }
    std::string all;
    for (auto n : names) all += (all.empty() ? "" : ", ") + std::string(n);
    Fail(name, "unknown value \"" + s + "\" (expected one of " + all + ")");
  }
  if (m->is_number_integer()) {
    auto i = m->get<int64_t>();
    if (i < 0 || i >= int64_t(names.size())) Fail(name, "enumeration value out of range");
    value = int(i);
    return true;
  }
  Fail(name, "expected an enumeration name");
}

// Queues one reference to be resolved later and returns its index in references_. A null queues
// nothing, leaves the slot as it was and returns -1.
int32_t JsonFieldReader::AddReference(const json& v, std::function<bool(GameObject*)> set,
                                      std::function<bool(GameObject*, size_t)> setNth,
                                      std::string_view typeName, const std::string& path) {
  if (v.is_null()) return -1;
  // Searching backwards from position 0 can only match at the start, so this tests for a leading
  // '@'.
  if (!v.is_string() || v.get<std::string>().rfind('@', 0) != 0)
    throw AssetError(file_, path, "expected a reference \"@Path/To/Object\" or null");
  if (!references_) throw AssetError(file_, path, "references are only allowed in templates");
  std::string target = v.get<std::string>();
  size_t nth = 0;
  // "#N" counts only when N is a number, so an object name may still hold a '#'.
  if (size_t hash = target.rfind('#');
      hash != std::string::npos && hash + 1 < target.size() && target.size() - hash <= 5 &&
      target.find_first_not_of("0123456789", hash + 1) == std::string::npos) {
    std::string digits = target.substr(hash + 1);
    // An empty setNth marks a slot that cannot tell components apart, so a number is refused
    // there, even "#0", instead of being ignored.
    if (!setNth)
      throw AssetError(file_, path, "\"" + target + "\": this reference cannot name a component number");
    nth = size_t(std::stoul(digits));
    target.resize(hash);
  }
  // The setters made by FieldVisitor::Field hold the address of the Ref or list, so the described
  // object must stay alive and in place until the queue has been resolved.
  references_->push_back(
      {std::move(set), typeName, scopeRoot_, std::move(target), file_, path, nth, std::move(setNth)});
  return int32_t(references_->size() - 1);
}

void JsonFieldReader::Reference(std::string_view name, RefSlot slot) {
  const json* m = Member(name);
  // A value that is not null either resolves to an object with the right component or fails resolution, so
  // a required reference needs only this check to be set once the tree is built.
  if (slot.required && (!m || m->is_null())) Fail(name, "a reference is required here (\"@Path/To/Object\")");
  if (!m) {
    Note(FieldStep::Kind::Reference, name, false);
    return;
  }
  std::string group = memberGroup_.empty() ? "" : "/" + Escape(memberGroup_);
  int32_t index = AddReference(*m, slot.set, slot.setNth, slot.typeName, path_ + group + "/" + Escape(name));
  // A null is noted as present with index -1, which differs from an absent member, noted with no
  // index at all.
  if (FieldStep* s = Note(FieldStep::Kind::Reference, name, true)) s->refs.push_back(index);
}

void JsonFieldReader::ReferenceList(std::string_view name, RefListSlot slot) {
  const json* m = Member(name);
  if (!m) {
    Note(FieldStep::Kind::ReferenceList, name, false);
    return;
  }
  if (!m->is_array()) Fail(name, "expected a list of references");
  // Resized before anything is queued, because the setters address elements by index when they
  // run. A null entry still takes up its position.
  slot.resize(m->size());
  std::string group = memberGroup_.empty() ? "" : "/" + Escape(memberGroup_);
  std::vector<int32_t> indices;
  for (size_t i = 0; i < m->size(); ++i) {
    // Copied for each element, since the next one needs it too. Binding i turns the list's setter
    // into the single-reference form that AddReference takes.
    auto set = slot.set;
    std::function<bool(GameObject*, size_t)> setNth;
    // Left empty when the slot has none: a lambda around an empty function would look usable, and
    // AddReference would no longer refuse a "#N".
    if (slot.setNth) setNth = [f = slot.setNth, i](GameObject* g, size_t n) { return f(i, g, n); };
    indices.push_back(AddReference((*m)[i], [set, i](GameObject* g) { return set(i, g); }, std::move(setNth),
                                   slot.typeName,
                                   path_ + group + "/" + Escape(name) + "/" + std::to_string(i)));
  }
  if (FieldStep* s = Note(FieldStep::Kind::ReferenceList, name, true)) s->refs = std::move(indices);
}

void JsonFieldReader::Record(std::string_view name, const std::function<void(FieldVisitor&)>& describe) {
  const json* m = Member(name);
  FieldStep* step = Note(FieldStep::Kind::Record, name, m != nullptr);
  if (!m) return;
  std::string group = memberGroup_.empty() ? "" : "/" + Escape(memberGroup_);
  // The sub-reader shares the reference queue and scope root, so references inside a record are
  // queued along with the outer ones. Its path starts at the record, so errors inside it carry the
  // full location.
  JsonFieldReader sub(*m, file_, path_ + group + "/" + Escape(name), library_, references_, scopeRoot_);
  // Nested steps go into the step's own list and not into this reader's plan, so `step` stays
  // valid while describe runs.
  if (step) sub.RecordInto(&step->record);
  describe(sub);
  // Each record checks its own members, so a misspelled one is reported with the record's name and
  // path.
  sub.Finish(name);
}

void LoadRecordFile(const std::string& path, const std::string& displayName,
                    const std::function<void(FieldVisitor&)>& describe, const TemplateLibrary* library) {
  // The parsed document is a temporary that lives until ReadRecord returns, which is as long as
  // the reader needs it.
  ReadRecord(ReadJsonFile(path, displayName), displayName, describe, library);
}

void ReadRecord(const json& object, const std::string& displayName,
                const std::function<void(FieldVisitor&)>& describe, const TemplateLibrary* library) {
  // No reference queue is handed over, so a well-formed "@Path" in such a file is refused by
  // AddReference, while null is accepted where the field is not required.
  JsonFieldReader reader(object, displayName, "", library);
  describe(reader);
  reader.Finish("the record");
}

}  // namespace engine
