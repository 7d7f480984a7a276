#include "engine/format/JsonWriter.h"

#include "engine/format/JsonText.h"

namespace engine {

void JsonWriter::BeforeValue() {
    if (stack_.empty()) {
        assert(!wroteRoot_ && "JsonWriter: one root value only");
        wroteRoot_ = true;
        return;
    }
    Frame& top = stack_.back();
    if (top == Frame::Array) {
        if (!first_.back()) out_ += ',';
        first_.back() = false;
    } else {
        assert(top == Frame::ObjectValue && "JsonWriter: a member needs its Key first");
        top = Frame::ObjectKey;
    }
}

JsonWriter& JsonWriter::BeginObject() {
    BeforeValue();
    out_ += '{';
    stack_.push_back(Frame::ObjectKey);
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    assert(!stack_.empty() && stack_.back() == Frame::ObjectKey && "JsonWriter: EndObject out of place");
    stack_.pop_back();
    first_.pop_back();
    out_ += '}';
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    BeforeValue();
    out_ += '[';
    stack_.push_back(Frame::Array);
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    assert(!stack_.empty() && stack_.back() == Frame::Array && "JsonWriter: EndArray out of place");
    stack_.pop_back();
    first_.pop_back();
    out_ += ']';
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
    assert(!stack_.empty() && stack_.back() == Frame::ObjectKey && "JsonWriter: Key outside an object");
    if (!first_.back()) out_ += ',';
    first_.back() = false;
    Quoted(name);
    out_ += ':';
    stack_.back() = Frame::ObjectValue;
    return *this;
}

JsonWriter& JsonWriter::Key(int64_t id) {
    char buf[JsonText::kNumberRoom];
    return Key(std::string_view(buf, static_cast<size_t>(JsonText::Number(buf, id) - buf)));
}

JsonWriter& JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
    return *this;
}

JsonWriter& JsonWriter::Bool(bool v) {
    BeforeValue();
    out_ += v ? "true" : "false";
    return *this;
}

namespace {

template <class N>
void AppendNumber(std::string& out, N v) {
    char buf[JsonText::kNumberRoom];
    out.append(buf, JsonText::Number(buf, v));
}

}  // namespace

JsonWriter& JsonWriter::Int(int64_t v) {
    BeforeValue();
    AppendNumber(out_, v);
    return *this;
}

JsonWriter& JsonWriter::UInt(uint64_t v) {
    BeforeValue();
    AppendNumber(out_, v);
    return *this;
}

JsonWriter& JsonWriter::Float(float v) {
    BeforeValue();
    AppendNumber(out_, v);
    return *this;
}

JsonWriter& JsonWriter::Double(double v) {
    BeforeValue();
    AppendNumber(out_, v);
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view v) {
    BeforeValue();
    Quoted(v);
    return *this;
}

template <class J>
void JsonWriter::WriteDocument(const J& v) {
    using nlohmann::detail::value_t;
    switch (v.type()) {
        case value_t::null:
        case value_t::discarded:
            Null();
            break;
        case value_t::boolean:
            Bool(v.template get<bool>());
            break;
        case value_t::number_integer:
            Int(v.template get<int64_t>());
            break;
        case value_t::number_unsigned:
            UInt(v.template get<uint64_t>());
            break;
        case value_t::number_float:
            Double(v.template get<double>());
            break;
        case value_t::string:
            String(v.template get_ref<const std::string&>());
            break;
        case value_t::array:
            BeginArray();
            for (const auto& item : v) WriteDocument(item);
            EndArray();
            break;
        case value_t::object:
            BeginObject();
            for (auto it = v.begin(); it != v.end(); ++it) {
                Key(std::string_view(it.key()));
                WriteDocument(it.value());
            }
            EndObject();
            break;
        case value_t::binary:
            assert(false && "JsonWriter: binary values have no JSON text");
            Null();
            break;
    }
}

JsonWriter& JsonWriter::Json(const nlohmann::ordered_json& v) {
    WriteDocument(v);
    return *this;
}

JsonWriter& JsonWriter::Json(const nlohmann::json& v) {
    WriteDocument(v);
    return *this;
}

std::string JsonWriter::ShortestText(float v) {
    char buf[JsonText::kNumberRoom];
    return std::string(buf, JsonText::Number(buf, v));
}
std::string JsonWriter::ShortestText(double v) {
    char buf[JsonText::kNumberRoom];
    return std::string(buf, JsonText::Number(buf, v));
}

void JsonWriter::Quoted(std::string_view s) {
    const size_t at = out_.size();
    out_.resize(at + JsonText::QuotedRoom(s.size()));
    out_.resize(static_cast<size_t>(JsonText::Quoted(out_.data() + at, s) - out_.data()));
}

}  // namespace engine
