#pragma once

#include "WhenModal.h"

// Acts on the first window of type T that comes up modal, also one shown from inside another
// modal window.
template <typename T> class ModalDe : public WhenModalOf<T>
{
public:
    using WhenModalOf<T>::WhenModalOf;

    // For a case where the window must not come up.
    void noEsperado() { this->notExpected(); }
};
