#pragma once

#include "Twips.h"

#include <QWidget>

#include <utility>

// The windows keep the geometry they were drawn with, in twips.
namespace Twips {

inline void place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

// A child control that carries its control name, by which tests and other windows find it.
template <typename W, typename... Args> W *make(QWidget *parent, const char *name, Args &&...args)
{
    auto *w = new W(std::forward<Args>(args)..., parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace Twips
