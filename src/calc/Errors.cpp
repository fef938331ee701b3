// SPDX-License-Identifier: MIT
#include "Errors.h"

namespace trajectory {

TFaultPointer FaultOf(const std::exception_ptr& error) noexcept {
    static const TFault unknown;
    // Shared without an owner: the fault of no message lives as long as the program.
    const TFaultPointer none(TFaultPointer(), &unknown);
    if (error == nullptr) {
        return none;
    }
    try {
        std::rethrow_exception(error);
    } catch (const Exception& raised) {
        return raised.SharedFault();
    } catch (const std::exception& raised) {
        try {
            return std::make_shared<const TFault>(
                TFault{TErrorKind::Standard, TField::None, raised.what()});
        } catch (...) {
            return none;
        }
    } catch (...) {
        return none;
    }
}

} // namespace trajectory
