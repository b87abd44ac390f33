#pragma once
// What the match shows and sounds beside its world. Online play steps frames again after a
// rollback and steps frames its peer may still take back: a frame stepped again adds no copy a
// first step already made, and a goal's banner and whistle wait until its frame is confirmed
// (the online driver shows them then), so a goal a rollback takes back is never celebrated, nor
// shown on the score labels.
namespace kick {

struct MatchEffects {
  // A frame stepped again: the copies it would make (an aim indicator) are there already.
  static inline bool replaying = false;
  // The ball shows a goal's banner and whistle the moment it counts (off in online play).
  static inline bool goalCopiesAtOnce = true;
  // The score the labels show when the match's own may still be taken back (online: that of
  // the last confirmed frame); -1: the match's own.
  static inline int labelLeft = -1, labelRight = -1;
};

}  // namespace kick
