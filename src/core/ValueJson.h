#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Value.h"
#include "engine/format/JsonWriter.h"

// Writes a typed value as plain JSON, every text (member name or text value) passed through
// `map` on the way: the cloud payload's key codes use it, the key-value store writes texts as
// they are. An instant is written as its 14-digit text, an id map with decimal member names.
namespace qm {

template <class Map>
void WriteValueJson(engine::JsonWriter& w, const Value& v, const Map& map) {
    switch (v.kind()) {
        case Value::Kind::Null:
            w.Null();
            break;
        case Value::Kind::Bool:
            w.Bool(v.AsBool());
            break;
        case Value::Kind::Int:
            w.Int(v.AsInt());
            break;
        case Value::Kind::Long:
            w.Int(v.AsLong());
            break;
        case Value::Kind::Float:
            w.Float(v.AsFloat());
            break;
        case Value::Kind::String:
            w.String(map(v.AsString()));
            break;
        case Value::Kind::Instant:
            w.String(v.AsDateTime().ToString14());
            break;
        case Value::Kind::Array:
            w.BeginArray();
            for (const auto& e : v.AsList()) WriteValueJson(w, e, map);
            w.EndArray();
            break;
        case Value::Kind::Record:
            w.BeginObject();
            for (const auto& [k, e] : v.AsDict()) {
                w.Key(map(k));
                WriteValueJson(w, e, map);
            }
            w.EndObject();
            break;
        case Value::Kind::IdMap:
            w.BeginObject();
            for (const auto& [k, e] : v.AsIntDict()) {
                w.Key(static_cast<int64_t>(k));
                WriteValueJson(w, e, map);
            }
            w.EndObject();
            break;
    }
}

// Texts as they are.
inline std::string_view SameText(const std::string& text) {
    return text;
}

}  // namespace qm
