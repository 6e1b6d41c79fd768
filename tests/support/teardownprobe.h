#pragma once
// A child widget that its parent deletes before any other child: its
// destructor runs a check while the parent is being torn down (the parent's
// own destructor has run, its other children are still there).
#include <QWidget>
#include <functional>

namespace testsupport {

class TeardownProbe : public QWidget {
 public:
  TeardownProbe(QWidget* parent, std::function<void()> onTeardown)
      : QWidget(parent), onTeardown_(std::move(onTeardown)) {
    lower();  // first in the parent's child list, so deleted first
  }
  ~TeardownProbe() override {
    if (onTeardown_) onTeardown_();
  }

 private:
  std::function<void()> onTeardown_;
};

}  // namespace testsupport
