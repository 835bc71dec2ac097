// Small readers of the headless kit's call record for the shell tests.
#pragma once

#include <string>
#include <vector>

#include "platform/headless.h"

namespace shell_test {

// The calls of one operation, in order, made after position `from` of the record.
inline std::vector<headless::KitCall> Named(const std::string& op, size_t from = 0) {
    std::vector<headless::KitCall> out;
    const auto& record = headless::Record();
    for (size_t i = from; i < record.size(); ++i) {
        if (record[i].op == op) out.push_back(record[i]);
    }
    return out;
}

// The integer arguments of a call.
inline std::vector<int> IntArgs(const headless::KitCall& call) {
    std::vector<int> out;
    for (double a : call.args) out.push_back(static_cast<int>(a));
    return out;
}

// Position of the first call of op (with text, when given) at or after `from`; -1 when none.
inline int IndexOf(const std::string& op, const std::string& text = {}, size_t from = 0) {
    const auto& record = headless::Record();
    for (size_t i = from; i < record.size(); ++i) {
        if (record[i].op == op && (text.empty() || record[i].text == text)) return static_cast<int>(i);
    }
    return -1;
}

// The names of the calls in the record, in order.
inline std::vector<std::string> Ops(size_t from = 0) {
    std::vector<std::string> out;
    const auto& record = headless::Record();
    for (size_t i = from; i < record.size(); ++i) out.push_back(record[i].op);
    return out;
}

}  // namespace shell_test
