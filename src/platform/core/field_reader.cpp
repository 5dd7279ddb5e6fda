/*
 * Fills objects from JSON: the code describing an object names its fields, and each call here
 * looks up that key and sets the value. An absent key leaves the value alone, so defaults come
 * from the object itself; a wrong value throws LoadFault with its place in the document. Assets
 * are loaded on the spot, but node and component references are queued in ReferenceResolver,
 * because their targets may not exist yet. resolveAll must run once the nodes are there, and until
 * then the queued slots must stay at their addresses.
 */
#include "platform/core/field_reader.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"

namespace tt {

using nlohmann::json;

float readFiniteFloat(const json& j, const std::string& where, const char* notNumber) {
    if (!j.is_number()) throw LoadFault{where, notNumber};
    const double v = j.get<double>();
    // 1e39 is a valid double but lies above FLT_MAX, about 3.4e38, so it is refused here. Written
    // as a negated comparison, the test refuses NaN as well.
    if (!(std::fabs(v) <= FLT_MAX)) throw LoadFault{where, "number " + j.dump() + " is outside the float range"};
    return static_cast<float>(v);
}

void ReferenceResolver::addNode(Node* base, std::string path, std::string where, Ref<Node>* slot) {
    Entry e{base, std::move(path), std::move(where)};
    e.nodeSlot = slot;
    entries_.push_back(std::move(e));
}

void ReferenceResolver::addComponent(Node* base, std::string path, std::string where, ComponentBinding binding) {
    Entry e{base, std::move(path), std::move(where)};
    e.binding = std::move(binding);
    entries_.push_back(std::move(e));
}

// Gives a base to entries queued before their root node was known. Only those from index first
// onwards are touched, and one that already has a base keeps it.
void ReferenceResolver::rebaseFrom(std::size_t first, Node* base) {
    for (std::size_t i = first; i < entries_.size(); ++i)
        if (!entries_[i].base) entries_[i].base = base;
}

void ReferenceResolver::resolveAll() {
    for (auto& e : entries_) {
        Node* target = nullptr;
        // An empty path or a single dot means the base node itself. Without a base the target
        // stays null and the entry is a fault.
        if (e.base) target = (e.path.empty() || e.path == ".") ? e.base : e.base->find(e.path);
        if (!target) throw LoadFault{e.where, "no node at path '" + e.path + "'"};
        if (e.nodeSlot) {
            e.nodeSlot->reset(target);
            continue;
        }
        bool assigned = false;
        // The binding is offered each component in turn and accepts or declines it, so the first
        // match in the node's order wins.
        for (auto& c : target->components())
            if (e.binding.assign(c.get())) { assigned = true; break; }
        if (!assigned)
            throw LoadFault{e.where, "node '" + e.path + "' has no " + e.binding.expectedType + " component"};
    }
    // Reached only when every entry resolved; after a fault the queue is still full and the
    // earlier slots are already set.
    entries_.clear();
}

JsonFieldReader::JsonFieldReader(Engine& engine, ReferenceResolver& refs, const json* object, Node* refRoot,
                                 std::string where, std::set<std::string>* consumed)
    : engine_(&engine), refs_(&refs), object_(object), refRoot_(refRoot), where_(std::move(where)),
      consumed_(consumed) {}

JsonFieldReader JsonFieldReader::element(Engine& engine, ReferenceResolver& refs, const json& value, Node* refRoot,
                                         std::string where) {
    // There is no object to search here: with single_ set, valueFor returns this value whatever
    // name is asked for.
    JsonFieldReader r(engine, refs, nullptr, refRoot, std::move(where), nullptr);
    r.single_ = &value;
    return r;
}

// Null means the key is absent. Otherwise where receives the place for fault messages: inside a/b,
// the field size gives a/b/size.
const json* JsonFieldReader::valueFor(const char* name, std::string& where) {
    if (single_) {
        where = where_;
        return single_;
    }
    auto it = object_->find(name);
    if (it == object_->end()) return nullptr;
    // Noted before the value is checked; objectField compares these names with the keys present to
    // find unknown ones.
    if (consumed_) consumed_->insert(name);
    where = where_ + "/" + name;
    return &*it;
}

void JsonFieldReader::field(const char* name, bool& value) {
    std::string at;
    if (auto* j = valueFor(name, at)) {
        if (!j->is_boolean()) throw LoadFault{at, "expects true or false"};
        value = j->get<bool>();
    }
}

void JsonFieldReader::field(const char* name, int& value) {
    std::string at;
    if (auto* j = valueFor(name, at)) {
        // The way the number is written counts: 3 is accepted, 3.0 is not.
        if (!j->is_number_integer()) throw LoadFault{at, "expects a whole number"};
        // Read wider than int, so that 3000000000 fails the range check instead of being cut to
        // fit.
        const auto v = j->get<long long>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            throw LoadFault{at, "number out of range"};
        value = static_cast<int>(v);
    }
}

void JsonFieldReader::field(const char* name, float& value) {
    std::string at;
    if (auto* j = valueFor(name, at)) {
        value = readFiniteFloat(*j, at, "expects a number");
    }
}

void JsonFieldReader::field(const char* name, std::string& value) {
    std::string at;
    if (auto* j = valueFor(name, at)) {
        if (!j->is_string()) throw LoadFault{at, "expects text"};
        value = j->get<std::string>();
    }
}

// Accepts between minCount and count numbers. Places in out beyond the end of a shorter list keep
// what the caller put there.
void JsonFieldReader::readFloats(const char* name, float* out, std::size_t count, std::size_t minCount) {
    std::string at;
    const json* j = valueFor(name, at);
    if (!j) return;
    if (!j->is_array() || j->size() < minCount || j->size() > count)
        throw LoadFault{at, "expects a list of " + std::to_string(count) + " numbers"};
    for (std::size_t i = 0; i < j->size(); ++i) {
        out[i] = readFiniteFloat((*j)[i], at, "expects numbers");
    }
}

void JsonFieldReader::field(const char* name, Vec2& value) { readFloats(name, &value.x, 2, 2); }
void JsonFieldReader::field(const char* name, Vec3& value) { readFloats(name, &value.x, 3, 3); }
void JsonFieldReader::field(const char* name, Vec4& value) {
    // Absent, the default stays (alpha included); given as three numbers, the colour is opaque.
    std::string at;
    // Without this return, an absent field would still get the alpha of 1 set below.
    if (!valueFor(name, at)) return;
    // The fourth place starts at 1 and a list of three never reaches it: [1, 0, 0] over a default
    // with alpha 0.5 gives 1, 0, 0, 1.
    float c[4] = {value.x, value.y, value.z, 1.0f};
    readFloats(name, c, 4, 3);
    value = Vec4(c[0], c[1], c[2], c[3]);
}
void JsonFieldReader::field(const char* name, Rect& value) {
    // Starts from the current values, so an absent field writes back what was there.
    float r[4] = {value.x, value.y, value.width, value.height};
    readFloats(name, r, 4, 4);
    value = Rect{r[0], r[1], r[2], r[3]};
}

void JsonFieldReader::field(const char* name, Ref<Node>& value) {
    std::string at;
    const json* j = valueFor(name, at);
    if (!j) return;
    // An explicit null clears the reference, whereas an absent key keeps it.
    if (j->is_null()) { value.reset(); return; }
    if (!j->is_string()) throw LoadFault{at, "expects a node path"};
    refs_->addNode(refRoot_, j->get<std::string>(), at, &value);
}

void JsonFieldReader::componentField(const char* name, ComponentBinding binding) {
    std::string at;
    const json* j = valueFor(name, at);
    if (!j) return;
    if (j->is_null()) { binding.assign(nullptr); return; }
    if (!j->is_string()) throw LoadFault{at, "expects the path of a node with a " + std::string(binding.expectedType)};
    refs_->addComponent(refRoot_, j->get<std::string>(), at, std::move(binding));
}

void JsonFieldReader::assetField(const char* name, AssetBinding binding) {
    std::string at;
    const json* j = valueFor(name, at);
    if (!j) return;
    if (j->is_null()) { binding.assign(nullptr); binding.name->clear(); return; }
    if (!j->is_string()) throw LoadFault{at, "expects the name of a " + std::string(binding.kind)};
    std::string error;
    // The loader may load other assets in turn; its error text becomes the fault, placed at this
    // field. Name and asset change only after the load succeeded.
    auto asset = engine_->assets().load(binding.kind, j->get<std::string>(), error);
    if (!asset) throw LoadFault{at, error};
    *binding.name = j->get<std::string>();
    binding.assign(asset);
}

void JsonFieldReader::arrayField(const char* name, ArrayBinding binding) {
    std::string at;
    const json* j = valueFor(name, at);
    if (!j) return;
    if (!j->is_array()) throw LoadFault{at, "expects a list"};
    // Sized once, before any element is read: a reference inside an element queues the address of
    // its slot, which a later resize could move.
    binding.resize(j->size());
    for (std::size_t i = 0; i < j->size(); ++i) {
        auto element = JsonFieldReader::element(*engine_, *refs_, (*j)[i], refRoot_, at + "/" + std::to_string(i));
        binding.visitElement(element, i, name);
    }
}

void JsonFieldReader::objectField(const char* name, std::function<void(FieldVisitor&)> describe) {
    std::string at;
    const json* j = valueFor(name, at);
    if (!j) return;
    if (!j->is_object()) throw LoadFault{at, "expects an object"};
    // Collects the names that describe asks for and finds. If it reads x and y and the object also
    // holds z, z is left over and reported below, so a misspelt key does not pass unnoticed.
    std::set<std::string> consumed;
    JsonFieldReader inner(*engine_, *refs_, j, refRoot_, at, &consumed);
    describe(inner);
    for (auto& [key, value] : j->items())
        if (!consumed.count(key)) throw LoadFault{at + "/" + key, "unknown field '" + key + "'"};
}

} // namespace tt
