#pragma once

#include <stdexcept>
#include <string>

namespace bw::fuzz {

/// A reader broke one of its promises on an input: the fuzzer reports it as a crash, the corpus
/// replay as a failure naming the input.
class Finding : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// Throws a Finding saying `what` when `holds` is false.
inline void require(bool holds, const std::string& what) {
    if (!holds) throw Finding(what);
}

}  // namespace bw::fuzz
