#include "platform/TypedKeys.h"

#include "platform/KeyCodes.h"
#include "platform/StandInKeys.h"

namespace zorvin {

void TypedKeys::type(int code) {
    if (afterExtended_) {
        afterExtended_ = false;
        codes_.push_back(code);
        return;
    }
    const int scan = standInScan(code);
    if (scan != 0) {
        codes_.push_back(keys::kExtended);
        codes_.push_back(scan);
        return;
    }
    afterExtended_ = code == keys::kExtended;
    codes_.push_back(code);
}

void TypedKeys::type(std::span<const int> codes) {
    for (const int code : codes) {
        type(code);
    }
}

int TypedKeys::next() {
    if (codes_.empty()) {
        return -1;
    }
    const int code = codes_.front();
    codes_.pop_front();
    return code;
}

void TypedKeys::clear() {
    codes_.clear();
    // Otherwise the next key typed could pass for a scan code.
    afterExtended_ = false;
}

}  // namespace zorvin
