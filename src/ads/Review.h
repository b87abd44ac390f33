#pragma once
// The rating prompt: a button calls RateGame, which asks the platform's review service for a
// review flow and, when granted, launches it. The game learns nothing about the outcome.
#include "platform/core/engine.h"

namespace kick {

class Review : public Behaviour {
 public:
  // Button target: starts a sequence of its own on every press.
  void RateGame();

 private:
  Sequence requireRate();
};

}  // namespace kick
