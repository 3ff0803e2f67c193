#pragma once

#include <gtest/gtest.h>

#include <QObject>

namespace tavlo::test {

// The child of parent with the object name; the test fails when there is none.
template <typename T>
T* FindPart(const QObject& parent, const char* name) {
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

}  // namespace tavlo::test
