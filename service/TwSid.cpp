#include "service/TwSid.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "executive/link.h"
#include "platform/kernel.h"
#include "platform/byte_order.h"
#include "service/Tarnwick.h"
#include "service/TarnwickSupport.h"
#include "service/TarnwickVersion.h"
#include "service/TwControl.h"
#include "service/TwSessions.h"

namespace {

std::vector<std::uint8_t> sid_blob;

// This control has no value arrays: the table holds only its end entry.
const HmiArray kNoArrays[] = {{-1, -1, nullptr, 0, 0, 0.0f, 0.0f}};

// ---- The XML document -------------------------------------------------------

std::string escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string attr(const char* name, const std::string& value) {
  return std::string(" ") + name + "=\"" + escaped(value) + "\"";
}

// Reals as the shortest text that reads back as the same single-precision value.
std::string real_text(double v) {
  char buf[32];
  const auto f = static_cast<float>(v);
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
    if (std::strtof(buf, nullptr) == f) break;
  }
  return buf;
}

std::string int_text(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}

std::vector<std::string> split(const std::string& dotted) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = dotted.find('.', start);
    parts.push_back(dotted.substr(start, dot - start));
    if (dot == std::string::npos) return parts;
    start = dot + 1;
  }
}

// Namespaces nest at most this deep: an instance of an instance of a sheet.
constexpr std::size_t kMaxNamespaceDepth = 3;

// Where a dotted name stands in the definition: the Namespace names above it and
// its own Name, which keeps the dots of the rest (blocks are no Namespaces). A
// name below a user-block instance path lies in the Namespaces of the deepest
// such path (at most three levels); any other name in the Namespace of its
// category.
struct Place {
  std::vector<std::string> spaces;
  std::string leaf;
};

Place place(const std::string& dotted, const std::unordered_set<std::string>& instance_paths) {
  const std::vector<std::string> parts = split(dotted);
  std::size_t levels = parts.size() > 1 ? 1 : 0;
  std::string prefix = parts[0];
  for (std::size_t k = 1; k + 1 < parts.size() && k < kMaxNamespaceDepth; ++k) {
    prefix += "." + parts[k];
    if (instance_paths.count(prefix)) levels = k + 1;
  }
  Place p;
  p.spaces.assign(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(levels));
  std::size_t cut = 0;
  for (const std::string& s : p.spaces) cut += s.size() + 1;
  p.leaf = dotted.substr(cut);
  return p;
}

// A namespace's items, in pieces of about kPiece bytes: one string growing to
// megabytes would copy itself whole at each doubling, with no preemption point
// in between.
class Body {
 public:
  static constexpr std::size_t kPiece = 64 * 1024;
  Body& operator+=(const std::string& text) {
    if (pieces_.empty() || pieces_.back().size() + text.size() > kPiece) pieces_.emplace_back();
    pieces_.back() += text;
    size_ += text.size();
    return *this;
  }
  std::size_t size() const { return size_; }
  // Appends the pieces to `out` and frees each, with a point after each.
  void move_to(std::string& out) {
    for (std::string& piece : pieces_) {
      out += piece;
      std::string().swap(piece);
      platform::preempt_point();
    }
    pieces_.clear();
    size_ = 0;
  }

 private:
  std::vector<std::string> pieces_;
  std::size_t size_ = 0;
};

// A namespace: its elements in the order they were added, and its
// sub-namespaces by name.
struct Space {
  Body body;
  std::vector<std::pair<std::string, std::unique_ptr<Space>>> children;
  std::unordered_map<std::string, Space*> by_name;

  Space& child(const std::string& name) {
    if (auto it = by_name.find(name); it != by_name.end()) return *it->second;
    children.emplace_back(name, std::make_unique<Space>());
    Space* s = children.back().second.get();
    by_name[name] = s;
    return *s;
  }
  Space& at(const std::vector<std::string>& path) {
    Space* s = this;
    for (const std::string& name : path) s = &s->child(name);
    return *s;
  }
  // The size of the text write() appends.
  std::size_t size(int depth) const {
    std::size_t n = body.size();
    for (const auto& [name, space] : children)
      n += 2 * (static_cast<std::size_t>(depth) * 2 + name.size()) + 64 + space->size(depth + 1);
    return n;
  }
  // Appends the text and empties the tree as it goes: freeing megabytes of
  // bodies and thousands of namespaces all at once at the end would hold the
  // CPU for milliseconds.
  void write_out(std::string& out, int depth) {
    body.move_to(out);  // a namespace can hold megabytes of items
    platform::preempt_point();
    for (auto& [name, space] : children) {
      const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
      out += indent + "<Namespace" + attr("Name", name) + ">\n";
      space->write_out(out, depth + 1);
      out += indent + "</Namespace>\n";
      space.reset();
      platform::preempt_point();
    }
    children.clear();
    platform::clear_gradually(by_name);
  }
};

std::string type_element(const VarInfo& v, const std::string& enumeration) {
  switch (v.type) {
    case VarType::Bool: return "<Boolean Size=\"8\"/>";
    case VarType::Real: return "<Float Precision=\"Single\"/>";
    case VarType::Int:
    case VarType::Unsigned: {
      std::string e = "<Integer Size=\"32\"";
      if (!enumeration.empty()) e += attr("Enumeration", enumeration);
      if (v.type == VarType::Int) e += " IsSigned=\"true\"";
      return e + "/>";
    }
    case VarType::Timer: return "<ZTTime Type=\"DateTime\"/>";
    case VarType::Text: return "<String MaximumSize=\"39\" Encoding=\"UTF-8\"/>";
  }
  return "";
}

std::string value_text(VarType type, double v) {
  switch (type) {
    case VarType::Bool: return v != 0.0 ? "true" : "false";
    case VarType::Real: return real_text(v);
    default: return int_text(v);
  }
}

// One DataItem of dictionary entry `index` under the name `leaf`; an integer
// names the enumeration at the path `enumeration` ("" none).
std::string data_item(const std::string& leaf, const VarInfo& v, std::int32_t index, std::uint32_t handle, int depth,
                      const std::string& enumeration) {
  const std::string in(static_cast<std::size_t>(depth) * 2, ' ');
  const std::string in2 = in + "  ";
  const PinDecl* p = v.pin;
  const bool writable = TwHandleAccess(handle) != TW_ACCESS_READ_ONLY;
  std::string x = in + "<DataItem" + attr("Name", leaf);
  if (handle == ChangeTokenHandle)
    x += " Access=\"DeviceOnlyWrite\"";
  else if (writable)
    x += " Access=\"ReadWrite\"";
  x += ">\n" + in2 + type_element(v, enumeration) + "\n";
  x += in2 + "<CommunicationProperties><Tarnwick" + attr("Handle", std::to_string(handle)) +
       "/></CommunicationProperties>\n";
  // A secret's initial value stays out of the definition (its limits would
  // say nothing of it either).
  if (p && (p->tunable || p->saved) && !(p->extra && p->extra->service.secret)) {
    const std::string init = v.type == VarType::Text ? (p->extra ? p->extra->init_text : std::string())
                                                      : value_text(v.type, p->init);
    x += in2 + "<InitialValue>" + escaped(init) + "</InitialValue>\n";
    if (p->tunable && p->extra && (v.type == VarType::Real || v.type == VarType::Int || v.type == VarType::Timer)) {
      x += in2 + "<Minimum>" + value_text(v.type, p->extra->min) + "</Minimum>\n";
      x += in2 + "<Maximum>" + value_text(v.type, p->extra->max) + "</Maximum>\n";
    }
  }
  const HmiDataVal& d = HmiDataVals[index];
  x += in2 + "<Security Operation=\"Read\"" + attr("Level", std::to_string(d.read_level)) + "/>\n";
  if (writable) x += in2 + "<Security Operation=\"Write\"" + attr("Level", std::to_string(d.write_level)) + "/>\n";
  return x + in + "</DataItem>\n";
}

// The name the tool sees for a variable: user-block categories become their
// instance paths, and a published item name replaces the pin's name.
std::string published_name(const VarInfo& v, const std::unordered_map<std::string, std::string>& path_of_cat) {
  std::string name = v.full_name;
  const std::size_t dot = name.find('.');
  if (auto it = path_of_cat.find(name.substr(0, dot)); it != path_of_cat.end())
    name = it->second + name.substr(dot);
  if (v.pin && v.pin->extra && !v.pin->extra->service.item.empty()) {
    const std::string& item = v.pin->extra->service.item;
    name = item.find('.') != std::string::npos ? item : name.substr(0, name.rfind('.') + 1) + item;
  }
  return name;
}

std::string dotted(const std::vector<std::string>& parts) {
  std::string s;
  for (const std::string& p : parts) s += (s.empty() ? "" : ".") + p;
  return s;
}

// One Enumeration element named `leaf`.
std::string enumeration_element(const TwEnumeration& e, const std::string& leaf, int depth) {
  const std::string in(static_cast<std::size_t>(depth) * 2, ' ');
  std::string x = in + "<Enumeration" + attr("Name", leaf) + attr("Else", e.else_text ? e.else_text : "") + ">\n";
  for (std::int32_t m = 0; m < e.count; ++m)
    x += in + "  <Element" + attr("Name", e.elements[m].name) + attr("Value", std::to_string(e.elements[m].value)) +
         "/>\n";
  return x + in + "</Enumeration>\n";
}

std::string constant(const std::string& in, const char* name, const std::string& type, const std::string& value) {
  return in + "<Constant" + attr("Name", name) + ">" + type + "<Value>" + escaped(value) + "</Value></Constant>\n";
}

// One latched list: its class-0xC handle, the handle of its change counter,
// the attributes of its events, and each event: the entries 1 ... N
// (severity 500, category 0, source the entry's output SEL_n), then the
// commands N+1 ... N+3 (severity 1, categories 1 to 3, source the list).
std::string event_status(const TwEventList& list, const std::string& leaf, int depth) {
  const std::string in(static_cast<std::size_t>(depth) * 2, ' ');
  const std::string in2 = in + "  ", in3 = in2 + "  ";
  const std::uint32_t handle = TwMakeHandle(TW_ACCESS_READ_ONLY, 0, TW_CLASS_LATCH, 0x8000u + static_cast<std::uint32_t>(list.number));
  const std::string integer = "<Integer Size=\"32\"/>", text = "<String MaximumSize=\"39\" Encoding=\"UTF-8\"/>";
  std::string x = in + "<EventStatus" + attr("Name", leaf) + ">\n";
  x += in2 + "<CommunicationProperties><Tarnwick" + attr("Handle", std::to_string(handle)) +
       "/></CommunicationProperties>\n";
  x += in2 + "<StateCommunicationProperties><Tarnwick" +
       attr("Handle", std::to_string(TwHandleOfName(list.path + ".CHANGES"))) + "/></StateCommunicationProperties>\n";
  x += in2 + "<Attribute Name=\"Time\" IsConst=\"false\"><ZTTime Type=\"DateTime\"/></Attribute>\n";
  x += in2 + "<Attribute Name=\"Severity\" IsConst=\"true\">" + integer + "</Attribute>\n";
  x += in2 + "<Attribute Name=\"Category\" IsConst=\"true\">" + integer + "</Attribute>\n";
  x += in2 + "<Attribute Name=\"ZKP source\" IsConst=\"true\">" + text + "</Attribute>\n";
  const auto event = [&](std::size_t id, const std::string& t, int severity, int category, const std::string& source) {
    x += in2 + "<Event" + attr("Identifier", std::to_string(id)) + ">\n";
    x += constant(in3, "Text", text, t);
    x += constant(in3, "Severity", integer, std::to_string(severity));
    x += constant(in3, "Category", integer, std::to_string(category));
    x += constant(in3, "ZKP source", text, source);
    x += in2 + "</Event>\n";
  };
  const std::size_t n = list.entry_texts.size();
  for (std::size_t k = 0; k < n; ++k)
    event(k + 1, list.entry_texts[k], 500, 0, list.path + ".SEL_" + std::to_string(k + 1));
  const char* commands[] = {"Reset command activated", "All events cleared", "Acknowledge command activated"};
  for (int k = 0; k < 3; ++k) event(n + 1 + static_cast<std::size_t>(k), commands[k], 1, k + 1, list.path);
  return x + in + "</EventStatus>\n";
}

const struct {
  const char* name;
  int level;
} kCommandLevels[] = {
    {"Browse", 2},
    {"Get Product Identifier", 1},
    {"Get System Identifier", 1},
    {"Get Configuration Identifier", 1},
    {"Save Values", 7},
    {"Set Configuration Identifier", 7},
    {"Set Control Identifier", 11},
    {"Reset Control", 11},
    {"Shutdown", 11},
};

bool gzip(const std::string& text, std::vector<std::uint8_t>* out) {
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  gz_header header{};
  header.time = 0;
  header.os = 0x0B;
  deflateSetHeader(&z, &header);
  // Room for the whole stream, taken but not filled: filling megabytes at once
  // would hold the CPU as long as the compression itself.
  out->clear();
  out->reserve(deflateBound(&z, static_cast<uLong>(text.size())) + 64);
  // The text goes in a slice at a time, and the stream comes out through a
  // small buffer, with a preemption point after each step: the whole
  // definition at the best compression takes far longer than the rate groups
  // may wait. The stream is the same as in one call.
  constexpr std::size_t kSlice = 4096;
  std::uint8_t chunk[16384];
  int rc = Z_OK;
  std::size_t at = 0;
  do {
    const std::size_t n = std::min(kSlice, text.size() - at);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data() + at));
    z.avail_in = static_cast<uInt>(n);
    at += n;
    const int flush = at == text.size() ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = chunk;
      z.avail_out = sizeof chunk;
      rc = deflate(&z, flush);
      if (rc == Z_STREAM_ERROR) break;
      out->insert(out->end(), chunk, chunk + (sizeof chunk - z.avail_out));
      platform::preempt_point();
    } while (z.avail_out == 0);
  } while (rc != Z_STREAM_ERROR && rc != Z_STREAM_END);
  deflateEnd(&z);
  return rc == Z_STREAM_END;
}

}  // namespace

const std::uint8_t* SidZipBuffer = nullptr;
std::uint32_t SidZipBufferSize = 0;
const TwEnumeration* TwEnumerations = nullptr;
std::int32_t TwEnumerationCount = 0;

namespace {

// The table TwSetEnumerations publishes; the texts stay in the declarations.
std::vector<TwEnumeration> declared_enumerations;
std::deque<std::vector<TwEnumElement>> declared_elements;
std::vector<ServiceName> service_names;

}  // namespace

void TwSetServiceNames(std::vector<ServiceName> names) { service_names = std::move(names); }

void TwSetEnumerations(const std::vector<EnumDecl>& declared) {
  declared_enumerations.clear();
  declared_elements.clear();
  for (const EnumDecl& e : declared) {
    auto& elements = declared_elements.emplace_back();
    for (const auto& [value, text] : e.elements) elements.push_back({text.c_str(), value});
    declared_enumerations.push_back(
        {e.name.c_str(), e.else_text.c_str(), elements.data(), static_cast<std::int32_t>(elements.size())});
  }
  TwEnumerations = declared_enumerations.empty() ? nullptr : declared_enumerations.data();
  TwEnumerationCount = static_cast<std::int32_t>(declared_enumerations.size());
}
const HmiArray* ArrayValuesHMI0 = kNoArrays;
std::int32_t numHMIblocks = 0;

std::string TwInterfaceDefinitionXml() {
  char app_id[128];
  GetApplicationIdentifier(app_id);
  const std::string id = app_id;
  const std::uint32_t id_handle = TwHandleOfName("IFACE_MODE.TARNWICK.APP_ID");

  std::string x = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  x += "<ServiceInterfaceDefinition xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
  x += attr("xsi:noNamespaceSchemaLocation", "Sid21.xsd") + attr("Identifier", id) +
       attr("IdentifierAddress", std::to_string(id_handle)) +
       attr("Specification", std::string(uvAppName) + " " + CdrDate + " UTC") + attr("ApplicationDescription", id) +
       attr("IsMostSignificantByteFirst", "true") + ">\n";
  x += "  <NonVolatileProtocol Type=\"TarnwickSaveValues\"/>\n";
  x += "  <SecurityProtocols>\n    <Tarnwick>\n      <Accounts/>\n      <CommandSecurityLevels>\n";
  for (const auto& c : kCommandLevels)
    x += "        <Command" + attr("Name", c.name) + attr("Level", std::to_string(c.level)) + "/>\n";
  x += "      </CommandSecurityLevels>\n    </Tarnwick>\n  </SecurityProtocols>\n";
  x += "  <SettingsPolicies AllowPartial=\"true\"/>\n";

  Space root;
  std::unordered_set<std::string> instance_paths;
  std::unordered_map<std::string, const TwEnumeration*> enumeration_of;
  for (std::int32_t k = 0; TwEnumerations && k < TwEnumerationCount; ++k)
    enumeration_of.emplace(TwEnumerations[k].path, &TwEnumerations[k]);
  // The copies of local enumerations, by their paths: the Namespace each
  // stands in, and the enumeration, in the order values first named them.
  std::unordered_set<std::string> local_paths;
  std::vector<std::pair<std::vector<std::string>, const TwEnumeration*>> local_copies;
  if (const LoadedApp* app = loaded_app()) {
    std::unordered_map<std::string, std::string> path_of_cat;
    for (const auto& [path, cat] : app->instance_cats) {
      path_of_cat[cat] = path;
      instance_paths.insert(path);
      platform::preempt_point();
    }
    const auto add_item = [&](const std::string& name, const VarInfo& v, std::int32_t index) {
      const Place p = place(name, instance_paths);
      // The path of the enumeration the value names: a dotted name is one; a
      // declared local name is that of its copy in the value's own Namespace.
      std::string enumeration = v.pin && v.pin->extra ? v.pin->extra->service.enumeration : std::string();
      if (!enumeration.empty() && enumeration.find('.') == std::string::npos)
        if (const auto it = enumeration_of.find(enumeration); it != enumeration_of.end()) {
          enumeration = dotted(p.spaces) + "." + enumeration;
          if (local_paths.insert(enumeration).second) local_copies.emplace_back(p.spaces, it->second);
        }
      const int depth = static_cast<int>(p.spaces.size()) + 1;
      // A value the definition states as a constant text: the service tool
      // shows the text and reads no pin.
      if (v.pin && v.pin->extra && !v.pin->extra->service.constant.empty()) {
        root.at(p.spaces).body += constant(std::string(static_cast<std::size_t>(depth) * 2, ' '), p.leaf.c_str(),
                                           "<String MaximumSize=\"39\" Encoding=\"UTF-8\"/>",
                                           v.pin->extra->service.constant);
        return;
      }
      root.at(p.spaces).body += data_item(p.leaf, v, index, HmiDataHandles[index], depth, enumeration);
    };
    std::unordered_map<std::string, std::int32_t> index_of_name;
    std::unordered_map<const PinDecl*, std::int32_t> index_of_pin;
    // Sized once: rehashing tens of thousands of names holds the CPU too long.
    index_of_name.reserve(static_cast<std::size_t>(std::max<std::int32_t>(sizeofHMIValueArray, 0)));
    platform::preempt_point();
    index_of_pin.reserve(static_cast<std::size_t>(std::max<std::int32_t>(sizeofHMIValueArray, 0)));
    platform::preempt_point();
    for (std::int32_t i = 0; i < sizeofHMIValueArray; ++i) {
      const VarInfo& v = app->vars[static_cast<std::size_t>(i) + 1];
      index_of_name[v.full_name] = i;
      if (v.pin) index_of_pin.emplace(v.pin, i);
      add_item(published_name(v, path_of_cat), v, i);
      platform::preempt_point();
    }
    // Interface pins of the user blocks name their inner values once more, in
    // the order of the instances.
    std::map<std::string, std::string> aliases;
    for (const auto& a : app->alias_keys) {
      aliases.insert(a);
      platform::preempt_point();
    }
    for (const auto& [outer, key] : aliases) {
      const auto it = index_of_name.find(key);
      if (it == index_of_name.end()) continue;
      add_item(outer, app->vars[static_cast<std::size_t>(it->second) + 1], it->second);
      platform::preempt_point();
    }
    // A service item on a wired input that is no value of its own shows what
    // the input reads: its source, on the source's handle (the value itself,
    // not the copy a transfer slot makes of it for the reading group).
    for (const Connection& c : app->connections) {
      platform::preempt_point();
      if (!c.source || c.input->named || !c.input->extra || c.input->extra->service.item.empty()) continue;
      const auto it = index_of_pin.find(c.source);
      if (it == index_of_pin.end()) continue;
      const std::string& item = c.input->extra->service.item;
      const std::string name =
          item.find('.') != std::string::npos ? item : c.reader->sheet->path() + "." + c.reader->name + "." + item;
      add_item(name, app->vars[static_cast<std::size_t>(it->second) + 1], it->second);
    }
    // The application's further names, each on the handle of its pin (named
    // as a source names it: an instance path stands for its category).
    for (const ServiceName& n : service_names) {
      platform::preempt_point();
      std::string key = n.pin;
      if (const auto a = app->alias_keys.find(key); a != app->alias_keys.end()) {
        key = a->second;
      } else if (const std::size_t last = key.rfind('.'); last != std::string::npos && last > 0) {
        const std::size_t prev = key.rfind('.', last - 1);
        if (prev != std::string::npos)
          if (const auto i = app->instance_cats.find(key.substr(0, prev)); i != app->instance_cats.end())
            key = i->second + key.substr(prev);
      }
      const auto it = index_of_name.find(key);
      if (it == index_of_name.end()) continue;
      add_item(n.name, app->vars[static_cast<std::size_t>(it->second) + 1], it->second);
    }
    // Emptied a piece at a time rather than all at once at the end.
    platform::clear_gradually(index_of_name);
    platform::clear_gradually(index_of_pin);
    platform::clear_gradually(aliases);
  }
  // The enumerations with a path stand where it leads; each local copy in the
  // Namespace of the values that name it. None stands at the root.
  for (std::int32_t k = 0; TwEnumerations && k < TwEnumerationCount; ++k) {
    const TwEnumeration& e = TwEnumerations[k];
    if (std::strchr(e.path, '.') == nullptr) continue;
    const Place p = place(e.path, instance_paths);
    root.at(p.spaces).body += enumeration_element(e, p.leaf, static_cast<int>(p.spaces.size()) + 1);
    platform::preempt_point();
  }
  for (const auto& [spaces, e] : local_copies) {
    root.at(spaces).body += enumeration_element(*e, e->path, static_cast<int>(spaces.size()) + 1);
    platform::preempt_point();
  }
  platform::clear_gradually(enumeration_of);
  platform::clear_gradually(local_paths);
  // The latched lists: each an EventStatus beside its block's values.
  if (tw_port.event_lists)
    for (const TwEventList& list : tw_port.event_lists()) {
      const Place p = place(list.path, instance_paths);
      root.at(p.spaces).body += event_status(list, p.leaf, static_cast<int>(p.spaces.size()) + 1);
      platform::preempt_point();
    }
  // The texts of the build, beside the application identifier: application
  // and product name, the build's (generation) and coder dates, and the
  // version of the service runtime (an application without that identifier
  // value has no namespace for them).
  if (id_handle) {
    const Place p = place("IFACE_MODE.TARNWICK.APP_ID", instance_paths);
    const std::string in((p.spaces.size() + 1) * 2, ' ');
    const std::string text = "<String Encoding=\"UTF-8\"/>";
    Body& body = root.at(p.spaces).body;
    body += constant(in, "Application name", text, uvAppName);
    body += constant(in, "Build date", text, std::string(CdrDate) + " UTC");
    body += constant(in, "Coder date", text, CdrDate);
    body += constant(in, "Product name", text, TwProductName);
    body += constant(in, "Runtime version", text, TarnwickVersion());
  }
  // The whole text is laid out once: growing it on the way would copy
  // megabytes at a time, with no point between.
  x.reserve(x.size() + root.size(1) + 64);
  platform::preempt_point();
  root.write_out(x, 1);
  x += "</ServiceInterfaceDefinition>\n";
  return x;
}

bool TwBuildInterfaceDefinition() {
  std::vector<std::uint8_t> blob;
  const bool ok = gzip(TwInterfaceDefinitionXml(), &blob);
  sid_blob = ok ? std::move(blob) : std::vector<std::uint8_t>();
  SidZipBuffer = sid_blob.empty() ? nullptr : sid_blob.data();
  SidZipBufferSize = static_cast<std::uint32_t>(sid_blob.size());
  return ok;
}

std::uint8_t ReadBytes(std::uint32_t handle, const std::uint8_t** data, std::uint32_t* size) {
  if (handle != TW_SID_HANDLE) return 1;
  if (TwSessionAccessLevel() < SECURITY_NONE) return 254;
  *data = SidZipBuffer;
  *size = SidZipBufferSize;
  return 0;
}

std::uint8_t GetValueHandle(const char* name, std::uint32_t* handle, std::uint8_t* first, std::uint8_t* second) {
  if (std::strcmp(name, "_CONTROL_TIME") == 0) {
    *handle = TW_CONTROL_TIME_HANDLE;
    *first = 1;
    *second = 64;
    return 0;
  }
  if (std::strcmp(name, "__SID") == 0 && SidZipBufferSize > 0) {
    *handle = TW_SID_HANDLE;
    *first = 1;
    *second = 2;
    return 0;
  }
  return 1;
}

std::uint8_t WriteArrayItem(std::uint32_t handle, const ValueRecord* value, std::uint32_t item) {
  const std::int32_t index = GetValueIndex(handle);
  if (index == -1) return 1;
  if (value->type != GetValueType(handle)) return 1;
  if (index < 1 || index > numHMIblocks) return 1;
  const HmiArray& a = ArrayValuesHMI0[index - 1];
  if (a.write_level > static_cast<std::int32_t>(TwSessionAccessLevel())) return 254;
  if (!TwSessionMayChange()) return 254;
  if (value->type != TW_REAL) return 1;
  const auto count = static_cast<std::uint32_t>(a.count & 0xFFFF);
  if (item >= count) return 1;
  const float v = value->r;
  if (!(v >= a.minimum && v <= a.maximum)) return 2;
  if (a.unordered == 0 && IsControlRunning()) {
    // The array stays strictly increasing.
    const bool above_previous = item == 0 || v > a.values[item - 1];
    const bool below_next = item + 1 == count || v < a.values[item + 1];
    if (!above_previous || !below_next) return 2;
  }
  const int key = platform::int_lock();
  if (TwSendSysMessage(0x9006, static_cast<std::uint32_t>(index - 1), item, real_bits(v))) a.values[item] = v;
  platform::int_unlock(key);
  return 0;
}

void AssignTWEventDataPointer(ValueRecord* record) { record->ev = &TWEvent; }
