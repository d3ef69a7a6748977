/*
 * Converts text between UTF-8 and Java's UTF-16 strings, and turns a pending Java exception into
 * text. Both directions pass through whole code points: decodeUtf8 reads one for toUtf16 to split
 * into units, while fromUtf16 joins surrogate pairs for appendUtf8 to write as bytes. Malformed
 * input becomes U+FFFD and the conversion goes on.
 */
#include "engine/platform/jni_text.h"

#include <vector>

namespace engine::jni {
namespace {

constexpr char32_t replacement = 0xFFFD;

// Lead bytes of the multi-byte UTF-8 sequences: (lead & mask) == value starts one of `length`
// bytes whose code point must be at least `minimum` (shorter forms are overlong).
struct LeadByte {
    unsigned char mask;
    unsigned char value;
    std::size_t length;
    char32_t minimum;
};
// 0xE2 matches the second row, since 0xE2 & 0xF0 is 0xE0. A stray continuation byte such as 0x80
// matches none and ends as a replacement.
constexpr LeadByte leadBytes[] = {{0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};

// Decodes one UTF-8 sequence starting at `pos`, advancing it; malformed, overlong or surrogate
// sequences yield U+FFFD and skip one byte.
char32_t decodeUtf8(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    for (const LeadByte& form : leadBytes) {
        if ((lead & form.mask) != form.value) continue;
        if (pos + form.length > text.size()) break;
        // The inverted mask keeps the lead's payload bits. E2 82 AC starts as 2, becomes 0x82
        // after the second byte and 0x20AC after the third.
        char32_t code = lead & static_cast<unsigned char>(~form.mask);
        std::size_t i = 1;
        for (; i < form.length; ++i) {
            const auto next = static_cast<unsigned char>(text[pos + i]);
            if ((next & 0xC0) != 0x80) break;
            code = (code << 6) | (next & 0x3F);
        }
        // C0 80 decodes to 0, below its minimum of 0x80, so it is refused and its two bytes yield
        // two replacements.
        if (i < form.length || code < form.minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            break;
        }
        pos += form.length;
        return code;
    }
    ++pos;
    return replacement;
}

// Expects a code point up to 0x10FFFF that is not a surrogate; fromUtf16 ensures both.
void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

std::u16string toUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input, as no sequence yields more units than it has bytes.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t code = decodeUtf8(text, pos);
        if (code < 0x10000) {
            out.push_back(static_cast<char16_t>(code));
        } else {
            // U+1F600 less 0x10000 is 0xF600: its upper bits, 0x3D, give 0xD83D and its low ten,
            // 0x200, give 0xDE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        }
    }
    return out;
}

std::string fromUtf16(const jchar* units, jsize length) {
    std::string out;
    out.reserve(static_cast<std::size_t>(length));
    for (jsize i = 0; i < length; ++i) {
        const char32_t unit = units[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high && i + 1 < length && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // The reverse sum: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra
            // increment steps past the low half.
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            // A lone surrogate has no UTF-8 form.
            appendUtf8(out, high || low ? replacement : unit);
        }
    }
    return out;
}

}  // namespace

jstring newString(JNIEnv* env, std::string_view text) {
    const std::u16string units = toUtf16(text);
    static_assert(sizeof(char16_t) == sizeof(jchar));
    // NewStringUTF would expect modified UTF-8, which encodes zero and code points above 0xFFFF
    // differently, so UTF-16 units are passed instead.
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

std::string toUtf8(JNIEnv* env, jstring text) {
    if (text == nullptr) return {};
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<std::size_t>(length));
    // The region is copied into our own buffer, so there is nothing to release afterwards.
    env->GetStringRegion(text, 0, length, units.data());
    return fromUtf16(units.data(), length);
}

std::optional<std::string> takeException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return std::nullopt;
    jthrowable thrown = env->ExceptionOccurred();
    // Cleared before the lookups below, because JNI forbids most calls while an exception is
    // pending; the local reference keeps the throwable alive.
    env->ExceptionClear();
    // This text stays if a lookup fails or toString throws.
    std::string description = "unknown Java exception";
    jclass throwable = env->FindClass("java/lang/Throwable");
    if (throwable != nullptr) {
        jmethodID toString = env->GetMethodID(throwable, "toString", "()Ljava/lang/String;");
        if (toString != nullptr) {
            auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            if (!env->ExceptionCheck()) description = toUtf8(env, text);
            // DeleteLocalRef is one of the calls JNI allows with an exception pending, so it may
            // run before the final clear.
            env->DeleteLocalRef(text);
        }
        env->DeleteLocalRef(throwable);
    }
    // toString itself may throw; the caller must find no exception pending afterwards.
    env->ExceptionClear();
    env->DeleteLocalRef(thrown);
    return description;
}

}  // namespace engine::jni
