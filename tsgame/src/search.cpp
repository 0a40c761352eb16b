#include "search.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdlib>
#include <span>
#include <system_error>
#include <thread>

#include "leaf_judgement.h"
#include "move_picker.h"

namespace TsGame {

namespace {

constexpr uint64_t kPollMask = 1023;
// Below this many boxes left a subtree is cheaper to search than its children are to look up.
constexpr int kEtcMinBoxes = 8;
// The first guess of an exact solve. In a quiet position the side to move is most often ahead, so
// the tests start at +2, or +1 where the boxes left are odd.
// Measured: 5-7% fewer nodes than a guess of 0 on 5x5 openings, 3-5% on 6x6 (docs/engine-notes.md).
constexpr int kFirstGuess = 2;
// Threads share out the lines of positions with at least this share of the board's lines open (in
// percent); below, a subtree is too small for the bookkeeping to pay.
// Measured: from 29 lines open of 40, 1.20 M nodes on 4 threads against 1.10 M (engine notes).
constexpr int kShareMinOpenPercent = 55;
// Nor more than this many lines below the position the threads solve: deeper, the registry's
// upkeep costs more than the sharing saves.
// Measured: 7% less time on 5x5 openings than sharing down to 55% open (engine notes).
constexpr int kShareMaxDepth = 6;
// A turn of the level without a depth limit deepens up to this draft, then searches exactly, and
// plays the choice of this draft when the exact search does not end in time: deeper drafts are
// never exact on 6x6 dots, and their entries do not answer the exact search.
// Measured: 12 of 12 games won against deepening on, 8 of 12 from a draft of 6 or 10 (engine
// notes).
constexpr int kExactAfterDraft = 8;
// The chain battle at the leaves: parts its solver may value for one leaf (beyond, the long-chain
// rule judges it), and its table, 16 bytes an entry, kept for the game by each thread.
constexpr uint64_t kBattleBudget = 64;
constexpr int kBattleTableBits = 20;

int NextDraft(int draft, bool capture) {
  return capture || draft == kUnlimited ? draft : draft - 1;
}

}  // namespace

// One searching thread: its node count, its stop state and the caches only it uses; the table,
// the board and the stop flags are its searcher's.
class SearchThread {
 public:
  explicit SearchThread(Searcher& owner)
      : _owner(owner), _geometry(owner._geometry), _table(owner._table) {}

  std::optional<int> Solve(Position position, int floor, int ceiling);  // see Searcher::Solve
  Choice Choose(Position position, int maxDraft, Clock::time_point soft, Clock::time_point hard);
  std::optional<int> Test(Position position, int beta, Clock::time_point deadline);
  uint64_t Nodes() const { return _nodes; }
  // Whether other threads search the same position at once, sharing work through SearchingNow.
  void SetSharing(bool sharing) { _sharing = sharing; }

 private:
  // What the caller already knows of a position it hands to Search: its canonical form and the
  // symmetry that gave it (`key` 0: unknown), its sides and its images under the symmetries
  // (null: unknown).
  struct Known {
    Position key = 0;
    int symmetry = 0;
    const Sides* sides = nullptr;
    const Geometry::Images* images = nullptr;
  };
  // What one call of Search keeps beyond a few words: its lines, its images and the picker's
  // room, about 10 KiB. One per ply in the thread's own stack of plies (_plies), so that the search
  // takes about 0.8 KiB of the call stack a line deep (17 KiB 22 lines deep, measured; 12 KiB a
  // line when these lived on it), some 50 KiB at most on a board of 60 lines, on whichever thread
  // it runs.
  struct Ply {
    MoveList moves;
    Geometry::Images images;
    MovePicker::Storage picker;
  };
  // Search and Root hold their ply for as long as they run.
  class PlyScope {
   public:
    explicit PlyScope(SearchThread& thread) : ply(thread._plies[thread._ply++]), _thread(thread) {
      assert(thread._ply <= static_cast<int>(thread._plies.size()));
    }
    ~PlyScope() { Leave(); }
    PlyScope(const PlyScope&) = delete;
    PlyScope& operator=(const PlyScope&) = delete;
    // Frees the ply for the next call at this depth (a search of the same position once more).
    void Leave() {
      if (_held) --_thread._ply, _held = false;
    }
    Ply& ply;

   private:
    SearchThread& _thread;
    bool _held = true;
  };
  // The position being searched, once its free captures are taken.
  struct Frame {
    Position position;
    Sides sides;
    MoveList& moves;
    int gained = 0;     // boxes the free captures took
    int remaining = 0;  // boxes left after them
    Position key = 0;   // canonical form
    int symmetry = 0;
    bool listed = false;  // `moves` holds the lines of `position`
    Frame(Position p, const Sides& s, MoveList& m) : position(p), sides(s), moves(m) {}
  };

  int Search(Position position, int alpha, int beta, int draft, const Known& known);
  int Search(Position position, int alpha, int beta, int draft) {
    return Search(position, alpha, beta, draft, Known{});
  }
  // The steps of Search.
  void TakeFreeCaptures(Frame& frame);
  std::optional<int> ChainsValue(const Frame& frame);
  std::optional<int> ProbeTable(const Frame& frame, int alpha, int beta, int draft, int& tableLine);
  std::optional<int> EnhancedCutoff(const Frame& frame, std::span<Child> quiet,
                                    const Geometry::Images& images, int beta, int draft);
  // `images`: the position's, when it looked ahead (else possibly null).
  int SearchChild(const Frame& frame, const Child& child, int alpha, int beta, int draft,
                  const Geometry::Images* images);
  // Whether `child` needs no search at alpha; if so `best` takes what is known of it.
  bool Settled(const Child& child, int alpha, int remaining, int& best, int& bestLine);
  // Whether the lines of `position` are shared out among the threads (see SearchingNow): a line
  // some thread is searching now is put off to a second pass, once one line has been searched.
  bool Shares(Position position) const;
  // The registry of searches under way when `position` shares, else null.
  SearchingNow* Sharing(Position position) const {
    return Shares(position) ? _owner._searchingNow.get() : nullptr;
  }
  void StoreResult(const Frame& frame, int alpha, int beta, int draft, int best, int bestLine,
                   bool exact, uint64_t nodes);

  // The value of a line that gives boxes away, from one search of the position after the
  // receiver has taken them all; false when that is not known to tell it.
  bool Handover(const Frame& frame, const Child& child, int alpha, int beta, int draft, int& value);
  // `shares`: the threads share out the root's lines (else each searches them all in order).
  int Root(Position position, int alpha, int beta, int draft, int& bestLine, bool shares);
  // The value at `draft` by zero-window tests from `guess`, and a best line. Cut short (the
  // thread's _aborted set), the lower bound proven so far and a line reaching it (-1: none).
  int Mtd(Position position, int guess, int draft, int& bestLine, int floor = Searcher::kNoFloor,
          int ceiling = Searcher::kNoCeiling);
  int Evaluate(Position position);
  // The leaf's value: Evaluate, JudgeLeaf, or JudgeLeaf with the chain battle (see Searcher).
  int Judge(Position position);
  int TableMove(Position position, const TableEntry& entry, int symmetry) const;
  void Poll();

  Searcher& _owner;
  const Geometry& _geometry;
  TranspositionTable& _table;
  // Root, and a Search for each line drawn below it: a board has at most kMaxLines.
  std::vector<Ply> _plies = std::vector<Ply>(kMaxLines + 1);
  int _ply = 0;  // the plies in use
  ChainSolver _chains;
  std::unique_ptr<ChainBattle> _battle;  // made at the first leaf judged with it
  std::vector<int> _components;
  // The values of the boards of chains and loops met last, direct-mapped by their undrawn lines.
  struct ChainBoard {
    Position open = 0;  // 0: none
    int value = 0;
  };
  static constexpr int kChainBoardBits = 12;
  std::vector<ChainBoard> _chainBoards = std::vector<ChainBoard>(size_t{1} << kChainBoardBits);
  bool _aborted = false;
  Clock::time_point _deadline = Clock::time_point::max();
  uint64_t _nodes = 0;
  uint64_t _inexact = 0;  // leaf evaluations and limited table entries used so far
  bool _sharing = false;  // other threads search the same position now (see SearchingNow)
  // The test of the whole position under way, when its answer may come from another thread (else
  // kNoTest), and whether it came: then _aborted ends only that test.
  static constexpr int kNoTest = -1000;
  int _sharedBeta = kNoTest;
  bool _answered = false;
  // The positions on this thread's path whose lines it shares out with the others, from the root
  // down, each with the window and draft it is searched at here. Once another thread has settled
  // one of them in the table, this thread's search below it serves nothing: it goes back up to
  // it (_unwindTo, its index), where the table answers.
  struct OnPath {
    Position key;
    int alpha, beta, draft;
  };
  std::array<OnPath, 64> _path;
  int _pathSize = 0;
  int _unwindTo = -1;
  bool SettledElsewhere(const OnPath& onPath) const;
  int _rootOpen = 0;  // lines open at the position the threads solve
};

Searcher::Searcher(const Geometry& geometry, size_t tableBytes)
    : _geometry(geometry), _table(tableBytes) {
  // A position is one word, a set of boxes another.
  assert(geometry.LineCount() <= kMaxLines && geometry.BoxCount() <= 64);
  _workers.push_back(std::make_unique<SearchThread>(*this));
}

Searcher::~Searcher() = default;

void Searcher::SetPlainEvaluation(bool plain) {
  _plain = plain;
}

void Searcher::SetBattleJudgement(bool battle) {
  _battle = battle;
}

void Searcher::SetThreads(int threads) {
  _threads = std::max(1, threads);
  if (_threads > 1 && !_searchingNow) _searchingNow = std::make_unique<SearchingNow>();
  while (static_cast<int>(_workers.size()) < _threads)
    _workers.push_back(std::make_unique<SearchThread>(*this));
}

uint64_t Searcher::Nodes() const {
  uint64_t nodes = 0;
  for (const auto& worker : _workers) nodes += worker->Nodes();
  return nodes;
}

namespace {

// Runs `work(i)` for i in [1, helpers] on threads of their own and `work(0)` on this one, and
// returns when all are done. Helpers that cannot be started are left out.
template <typename F>
void OnThreads(int helpers, F&& work) {
  std::vector<std::thread> threads;
  for (int i = 1; i <= helpers; ++i) {
    try {
      threads.emplace_back([&work, i] { work(i); });
    } catch (const std::system_error&) {
      break;
    }
  }
  work(0);
  for (auto& thread : threads) thread.join();
}

}  // namespace

void Searcher::PrepareThreads() {
  if (_threads > 1) _table.Share();
}

std::optional<int> Searcher::Solve(Position position) {
  return Solve(position, kNoFloor, kNoCeiling);
}

std::optional<int> Searcher::Solve(Position position, int floor, int ceiling) {
  assert(floor < ceiling);
  if (_threads == 1) return _workers[0]->Solve(position, floor, ceiling);
  if (!_table.Share(&_stop)) return std::nullopt;
  // Every thread solves the whole position; the first to finish ends the others.
  std::vector<std::optional<int>> results(_threads);
  _done.store(false, std::memory_order_relaxed);
  _rootBounds.Reset(_geometry.BoxCount() - CompletedBoxes(_geometry, position));
  OnThreads(_threads - 1, [&](int i) {
    _workers[i]->SetSharing(true);
    results[i] = _workers[i]->Solve(position, floor, ceiling);
    _workers[i]->SetSharing(false);
    if (results[i]) _done.store(true, std::memory_order_relaxed);
  });
  _done.store(false, std::memory_order_relaxed);
  for (const auto& result : results)
    if (result) return result;
  return std::nullopt;
}

Choice Searcher::Choose(Position position, int maxDraft, Clock::time_point soft,
                        Clock::time_point hard) {
  assert(position != _geometry.AllLines() && maxDraft >= 1);
  // Readying the table for the threads counts against the turn's time.
  if (_threads == 1 || maxDraft != kUnlimited || _stop.load(std::memory_order_relaxed) ||
      !_table.Share(&_stop, hard))
    return _workers[0]->Choose(position, maxDraft, soft, hard);
  // Every thread deepens on its own over the one table; the first exact choice ends the others,
  // else the deepest finished iteration answers (the calling thread's among equals).
  std::vector<Choice> choices(_threads);
  _done.store(false, std::memory_order_relaxed);
  _rootBounds.Reset(_geometry.BoxCount() - CompletedBoxes(_geometry, position));
  OnThreads(_threads - 1, [&](int i) {
    _workers[i]->SetSharing(true);
    choices[i] = _workers[i]->Choose(position, maxDraft, soft, hard);
    _workers[i]->SetSharing(false);
    if (choices[i].exact) _done.store(true, std::memory_order_relaxed);
  });
  _done.store(false, std::memory_order_relaxed);
  Choice best = choices[0];
  for (const Choice& choice : choices)
    if (choice.exact > best.exact || (choice.exact == best.exact && choice.draft > best.draft))
      best = choice;
  return best;
}

std::optional<int> Searcher::Test(Position position, int beta, Clock::time_point deadline) {
  return _workers[0]->Test(position, beta, deadline);
}

int Searcher::QuickLine(Position position) const {
  Sides sides(_geometry, position);
  if (const int capture = AnyCapture(_geometry, sides, position); capture >= 0) return capture;
  MoveList moves;
  CandidateMoves(_geometry, sides, position, moves);
  return moves.size > 0 ? moves.lines[0] : -1;
}

void SearchThread::Poll() {
  _unwindTo = -1;
  if (_owner._stop.load(std::memory_order_relaxed) ||
      _owner._done.load(std::memory_order_relaxed) || Clock::now() >= _deadline) {
    _aborted = true;
  } else if (_sharedBeta != kNoTest && _owner._rootBounds.Decides(_sharedBeta)) {
    _aborted = _answered = true;
  } else {
    for (int i = 0; i < _pathSize; ++i)
      if (SettledElsewhere(_path[i])) {
        _aborted = true;
        _unwindTo = i;
        break;
      }
  }
}

// The table's entry of `onPath` settles it at its window, as ProbeTable would find.
bool SearchThread::SettledElsewhere(const OnPath& onPath) const {
  TableEntry entry;
  return _table.Read(onPath.key, entry) && entry.draft >= onPath.draft &&
         (entry.lower >= onPath.beta || entry.upper <= onPath.alpha || entry.lower == entry.upper);
}

int SearchThread::TableMove(Position position, const TableEntry& entry, int symmetry) const {
  if (entry.move == kNoMove) return -1;
  const int line = _geometry.UnmapLine(symmetry, entry.move);
  return _geometry.Equivalent(position, line);
}

int SearchThread::Search(Position position, int alpha, int beta, int draft, const Known& known) {
  assert(alpha < beta);
  assert(draft >= 0 && draft <= kUnlimited);
  if ((++_nodes & kPollMask) == 0) Poll();
  if (_aborted) return 0;
  const uint64_t nodesBefore = _nodes;
  PlyScope scope(*this);
  Ply& ply = scope.ply;

  Frame frame{position, known.sides ? *known.sides : Sides(_geometry, position), ply.moves};
  TakeFreeCaptures(frame);
  if (frame.position == _geometry.AllLines()) return frame.gained;
  const int gained = frame.gained;
  alpha -= gained;
  beta -= gained;
  const int remaining = frame.remaining;
  if (remaining <= alpha) return gained + remaining;
  if (-remaining >= beta) return gained - remaining;
  if (const auto value = ChainsValue(frame)) return gained + *value;

  // The images of the position under the symmetries: the caller's when it knew the canonical
  // form, else made here for it (and kept for the look-ups below).
  const Geometry::Images* images = nullptr;
  if (gained != 0 || known.key == 0) {
    ply.images = _geometry.ImagesOf(frame.position);
    images = &ply.images;
    frame.key = _geometry.CanonicalOf(ply.images, &frame.symmetry);
  } else {
    frame.key = known.key;
    frame.symmetry = known.symmetry;
    images = known.images;
  }
  int tableLine = -1;
  if (const auto value = ProbeTable(frame, alpha, beta, draft, tableLine)) return gained + *value;
  if (draft == 0) {
    ++_inexact;
    return gained + Judge(frame.position);
  }

  if (!frame.listed) CandidateMoves(_geometry, frame.sides, frame.position, frame.moves, false);
  // With several threads, a line another thread is searching now waits for a second pass.
  SearchingNow* const sharing = Sharing(frame.position);
  MovePicker picker(_geometry, frame.sides, frame.position, frame.moves, tableLine, ply.picker,
                    sharing);
  if (remaining >= kEtcMinBoxes) {
    if (!images) {
      ply.images = _geometry.ImagesOf(frame.position);
      images = &ply.images;
    }
    if (const auto value = EnhancedCutoff(frame, picker.Quiet(), *images, beta, draft))
      return gained + *value;
    if (frame.sides.three == 0)
      picker.LookUpTakes(_table, *images, remaining, alpha, beta, NextDraft(draft, false));
  }

  const uint64_t inexactBefore = _inexact;
  int best = -remaining - 1;
  int bestLine = -1;
  int a = alpha;
  const int pathIndex = sharing ? _pathSize++ : -1;
  if (sharing) _path[pathIndex] = {frame.key, alpha, beta, draft};
  while (Child* child = picker.Next()) {
    if (Settled(*child, a, remaining, best, bestLine) || picker.PutsOff(*child)) continue;
    int value;
    {
      const SearchingNow::Registration registration = picker.Register(*child);
      value = SearchChild(frame, *child, a, beta, draft, images);
    }
    if (_aborted) break;
    if (value > best) {
      best = value;
      bestLine = child->line;
      if (value > a) a = value;
      if (a >= beta) break;
    }
    picker.Failed(a);
  }
  if (sharing) --_pathSize;
  if (_aborted) {
    if (pathIndex < 0 || _unwindTo != pathIndex) return 0;
    // Another thread settled this position meanwhile: the table answers it now.
    _aborted = false;
    _unwindTo = -1;
    scope.Leave();
    return gained + Search(frame.position, alpha, beta, draft,
                           {frame.key, frame.symmetry, &frame.sides, nullptr});
  }

  StoreResult(frame, alpha, beta, draft, best, bestLine, _inexact == inexactBefore,
              _nodes - nodesBefore);
  return gained + best;
}

// Captures that lose nothing, taken without branching: forced ones, and a capture that is the
// only line worth trying.
void SearchThread::TakeFreeCaptures(Frame& frame) {
  Sides& sides = frame.sides;
  while (sides.three != 0) {
    int line = ForcedCapture(_geometry, sides, frame.position);
    if (line < 0) {
      CandidateMoves(_geometry, sides, frame.position, frame.moves, false);
      frame.listed = frame.moves.size != 1;
      if (frame.moves.size == 1) line = frame.moves.lines[0];
    }
    if (line < 0) break;
    frame.gained += Completes(_geometry, sides, line);
    frame.position |= Bit(line);
    sides.Add(_geometry, line);
  }
  frame.remaining = _geometry.BoxCount() - sides.complete;
}

// The exact value of a board of only chains and loops, or nullopt for any other board. The search
// meets the same such boards again and again (they are never stored in the table), so the values
// of those met last are kept by their undrawn lines, which tell the chains and loops.
std::optional<int> SearchThread::ChainsValue(const Frame& frame) {
  if (!OnlyChainsAndLoops(_geometry, frame.sides)) return std::nullopt;
  const Position open = ~frame.position & _geometry.AllLines();
  ChainBoard& kept = _chainBoards[(open * 0x9E3779B97F4A7C15ull) >> (64 - kChainBoardBits)];
  if (kept.open != open) {
    ComponentsOf(_geometry, frame.position, frame.sides.two, _components);
    kept = {open, _chains.Value(_components)};
  }
  return kept.value;
}

// The table's bounds of the position: a value when they settle it, else the line to try first.
std::optional<int> SearchThread::ProbeTable(const Frame& frame, int alpha, int beta, int draft,
                                            int& tableLine) {
  TableEntry entry;
  if (!_table.Read(frame.key, entry)) return std::nullopt;
  if (entry.draft >= draft) {
    const int lower = entry.lower, upper = entry.upper;
    if (lower >= beta || upper <= alpha || lower == upper) {
      if (entry.draft != kExactDraft) ++_inexact;
      return lower >= beta ? lower : upper <= alpha ? upper : lower;
    }
  }
  tableLine = TableMove(frame.position, entry, frame.symmetry);
  return std::nullopt;
}

// Before searching anything, a safe line whose position the table already shows good enough.
// Safe lines take nothing and leave nothing to take, so the child's entry is its very key. The
// entries also cap what the other safe lines are worth, so those that cannot raise alpha need no
// search.
std::optional<int> SearchThread::EnhancedCutoff(const Frame& frame, std::span<Child> quiet,
                                                const Geometry::Images& images, int beta,
                                                int draft) {
  for (Child& child : quiet) {
    if (!IsSafe(_geometry, frame.sides, child.line)) continue;
    child.key = _geometry.CanonicalAfter(images, child.line);
    _table.Prefetch(child.key);
  }
  const int childDraft = NextDraft(draft, false);
  for (Child& child : quiet) {
    TableEntry entry;
    if (!child.key || !_table.Read(child.key, entry) || entry.draft < childDraft) continue;
    if (-entry.upper >= beta) {
      const int value = -entry.upper;
      const bool exact = entry.draft == kExactDraft;
      if (!exact) ++_inexact;
      // Kept for this position too, so a second visit needs no look-ups.
      _table.Store(frame.key, value, frame.remaining, exact ? kExactDraft : draft,
                   _geometry.MapLine(frame.symmetry, child.line), 1);
      return value;
    }
    child.cap = static_cast<int16_t>(-entry.lower);
    child.capInexact = entry.draft != kExactDraft;
  }
  return std::nullopt;
}

bool SearchThread::Settled(const Child& child, int alpha, int remaining, int& best, int& bestLine) {
  // A line known not to raise alpha needs no search; what is known of it still caps the value.
  if (child.cap <= alpha) {
    if (child.capInexact) ++_inexact;
    if (child.cap > best) best = child.cap, bestLine = child.line;
    return true;
  }
  if (child.givesAway) {
    // A line whose receiver can decline boxes is worth at most a known bound.
    const int bound = RoundDown(child.bound, remaining);  // a value has that parity
    if (bound <= alpha) {
      if (bound > best) best = bound, bestLine = child.line;
      return true;
    }
  }
  return false;
}

bool SearchThread::Shares(Position position) const {
  const int open = std::popcount(~position & _geometry.AllLines());
  return _sharing && open * 100 >= kShareMinOpenPercent * _geometry.LineCount() &&
         open >= _rootOpen - kShareMaxDepth;
}

int SearchThread::SearchChild(const Frame& frame, const Child& child, int alpha, int beta,
                              int draft, const Geometry::Images* images) {
  assert(!(frame.position >> child.line & 1));
  if (child.known) {
    if (child.capInexact) ++_inexact;
    return child.cap;
  }
  int value = 0;
  if (child.givesAway && frame.sides.three == 0 &&
      Handover(frame, child, alpha, beta, NextDraft(draft, false), value))
    return value;
  const int line = child.line;
  const int won = Completes(_geometry, frame.sides, line);
  const Position next = frame.position | Bit(line);
  Sides after = frame.sides;
  after.Add(_geometry, line);
  if (won > 0)
    return won + Search(next, alpha - won, beta - won, NextDraft(draft, true), {.sides = &after});
  if (child.key) {
    // The child's symmetry is found only now: most children looked up are not searched.
    const Geometry::Images childImages = _geometry.ImagesAfter(*images, line);
    return -Search(next, -beta, -alpha, NextDraft(draft, false),
                   {child.key, _geometry.SymmetryOf(childImages, child.key), &after, &childImages});
  }
  return -Search(next, -beta, -alpha, NextDraft(draft, false), {.sides = &after});
}

void SearchThread::StoreResult(const Frame& frame, int alpha, int beta, int draft, int best,
                               int bestLine, bool exact, uint64_t nodes) {
  const int remaining = frame.remaining;
  // The values of an exact search have the parity of the boxes left, so its bounds round to it. A
  // depth-limited search's leaf judgements need not have it: rounded, a value between alpha and
  // beta made a lower bound above the upper one.
  const int lower = best <= alpha ? -remaining : exact ? RoundUp(best, remaining) : best;
  const int upper = best >= beta ? remaining : exact ? RoundDown(best, remaining) : best;
  assert(-remaining <= lower && lower <= upper && upper <= remaining);
  // A line is kept only when it raised alpha. Below alpha every line failed, and the one that
  // failed least is a worse first try for the next search here than the line stored before.
  // Measured: storing it cost 6% more nodes on 5x5 openings, 10% on 6x6 (engine notes).
  const int move = best > alpha ? _geometry.MapLine(frame.symmetry, bestLine) : kNoMove;
  _table.Store(frame.key, lower, upper, exact ? kExactDraft : draft, move, nodes);
}

bool SearchThread::Handover(const Frame& frame, const Child& child, int alpha, int beta, int draft,
                            int& value) {
  const Position handed = child.handed;
  if (handed == 0) return false;
  assert((handed & frame.position) == 0 && (handed >> child.line & 1));
  const Position all = frame.position | handed;
  if (all == _geometry.AllLines()) return false;
  Sides after = frame.sides;
  after.AddAll(_geometry, handed);
  if (after.three != 0) return false;
  const int boxes = after.complete - frame.sides.complete;
  const int symmetry =
      child.takenKey ? _geometry.SymmetryOf(*child.takenImages, child.takenKey) : 0;
  const Known known{child.takenKey, symmetry, &after, child.takenImages};
  if (child.bound == kNoBound) {
    // Nothing to decline: the receiver takes them all and moves next.
    value = -(boxes + Search(all, -beta - boxes, -alpha - boxes, draft, known));
    return true;
  }
  // Worth -(boxes - give + |v + give|), v the value after the takes (see OrderGiveaways): only a v
  // within `reach` of -give raises alpha, so one search with that window tells.
  const int give = child.bound == -(boxes - 2) ? 2 : 4;
  const int reach = give - boxes - alpha;
  if (reach <= 0) return false;
  const int v = Search(all, -give - reach, -give + reach, draft, known);
  if (v <= -give - reach)
    value = v + 2 * give - boxes;  // at most alpha: the true v is as far from -give at least
  else if (v >= -give + reach)
    value = -(boxes + v);  // at most alpha likewise
  else
    value = -(boxes - give + std::abs(v + give));
  return true;
}

int SearchThread::Root(Position position, int alpha, int beta, int draft, int& bestLine,
                       bool shares) {
  assert(alpha < beta && position != _geometry.AllLines());
  ++_nodes;
  PlyScope scope(*this);
  Ply& ply = scope.ply;
  Sides sides(_geometry, position);
  CandidateMoves(_geometry, sides, position, ply.moves);
  int symmetry = 0;
  const Position key = _geometry.Canonical(position, &symmetry);
  int tableLine = -1;
  if (TableEntry entry; _table.Read(key, entry)) tableLine = TableMove(position, entry, symmetry);
  // Shared out among the threads like the inner positions (see Search), unless told otherwise.
  MovePicker picker(_geometry, sides, position, ply.moves, tableLine, ply.picker,
                    shares ? Sharing(position) : nullptr);
  int best = -1000;
  bestLine = -1;
  while (Child* child = picker.Next()) {
    if (picker.PutsOff(*child)) continue;
    const int line = child->line;
    const int won = Completes(_geometry, sides, line);
    const Position next = position | Bit(line);
    int value;
    {
      const SearchingNow::Registration registration = picker.Register(*child);
      value = won > 0 ? won + Search(next, alpha - won, beta - won, NextDraft(draft, true))
                      : -Search(next, -beta, -alpha, NextDraft(draft, false));
    }
    if (_aborted) break;
    if (value > best) {
      best = value;
      bestLine = line;
      if (value > alpha) alpha = value;
      if (alpha >= beta) break;
    }
  }
  return _aborted ? 0 : best;
}

int SearchThread::Mtd(Position position, int guess, int draft, int& bestLine, int floor,
                      int ceiling) {
  const int remaining = _geometry.BoxCount() - CompletedBoxes(_geometry, position);
  _rootOpen = std::popcount(~position & _geometry.AllLines());
  int lower = -remaining, upper = remaining;
  // A window (see Searcher::Solve): the tests end once the value is proven at most `floor` or at
  // least `ceiling`, both taken to values that can occur; the first test is within it.
  floor = RoundDown(std::clamp(floor, lower - 2, upper), remaining);
  ceiling = RoundUp(std::clamp(ceiling, lower, upper + 2), remaining);
  guess = std::clamp(guess, floor + 2, ceiling);
  int value = RoundDown(std::clamp(guess, lower, upper), remaining);
  int lowerLine = -1;
  bestLine = -1;
  // Zero-window tests stepping by two: values of the wrong parity cannot occur.
  // Threads solving one position exactly take each other's answers (see SharedBounds).
  SharedBounds* const shared = _sharing && draft == kUnlimited ? &_owner._rootBounds : nullptr;
  // A test expected to fail high (the first, from a guess of the side to move ahead, or one just
  // below a test that failed low) needs one line of the root reaching beta: threads that each took
  // another line there mostly searched lines one thread never does, so there every thread searches
  // the root's lines in order, sharing out the work below them.
  // Measured: 5-10% fewer nodes and less time on 5x5 openings on 4 threads (engine notes).
  bool expectHigh = true;
  while (lower < upper && lower < ceiling && upper > floor) {
    if (shared) {
      int sharedLine;
      if (const int sharedLower = shared->Lower(sharedLine); sharedLower > lower)
        lower = sharedLower, lowerLine = sharedLine;
      upper = std::min(upper, shared->Upper());
      if (lower >= upper) break;
      value = std::clamp(value, lower, upper);
    }
    const int beta = value <= lower ? lower + 2 : value;
    int line = -1;
    _sharedBeta = shared ? beta : kNoTest;
    value = Root(position, beta - 1, beta, draft, line, !expectHigh);
    _sharedBeta = kNoTest;
    if (_aborted) {
      // Cut short: what the finished tests proved, a line reaching `lower` (none: -1).
      if (!_answered) {
        bestLine = lowerLine;
        return lower;
      }
      // Another thread decided this test first: its bound is taken at the top of the loop.
      _aborted = _answered = false;
      value = beta;
      expectHigh = shared->Upper() < beta;
      continue;
    }
    if (bestLine < 0) bestLine = line;
    expectHigh = value < beta;
    if (value < beta) {
      upper = std::min(upper, RoundDown(value, remaining));
      if (shared) shared->LowerUpper(upper);
      value = upper;
    } else {
      lower = std::max(lower, RoundUp(value, remaining));
      lowerLine = line;
      if (shared) shared->RaiseLower(lower, line);
      value = lower;
    }
  }
  if (lowerLine >= 0) bestLine = lowerLine;
  if (bestLine < 0) bestLine = _owner.QuickLine(position);  // every line is worth the least
  return upper <= floor ? upper : lower;
}

std::optional<int> SearchThread::Solve(Position position, int floor, int ceiling) {
  if (position == _geometry.AllLines()) return 0;
  _aborted = false;
  _deadline = Clock::time_point::max();
  int line = -1;
  const int value = Mtd(position, kFirstGuess, kUnlimited, line, floor, ceiling);
  if (_aborted) return std::nullopt;
  return value;
}

std::optional<int> SearchThread::Test(Position position, int beta, Clock::time_point deadline) {
  _aborted = false;
  _deadline = deadline;
  const int value = Search(position, beta - 1, beta, kUnlimited);
  _deadline = Clock::time_point::max();
  if (_aborted) return std::nullopt;
  return value;
}

Choice SearchThread::Choose(Position position, int maxDraft, Clock::time_point soft,
                            Clock::time_point hard) {
  Choice choice{_owner.QuickLine(position), 0, 0, false};
  Sides sides(_geometry, position);
  if (const int forced = ForcedCapture(_geometry, sides, position); forced >= 0) {
    choice.line = forced;
    return choice;
  }
  // A stopped turn's later choices take the quick line rather than start a search.
  if (_owner._stop.load(std::memory_order_relaxed)) return choice;
  _aborted = false;
  _deadline = hard;
  const int open = std::popcount(~position & _geometry.AllLines());
  int guess = 0;
  for (int draft = std::min(2, maxDraft);; draft = std::min(draft + 2, maxDraft)) {
    if (draft > 2 && Clock::now() >= soft) break;
    // An exact search before the draft covers every line guesses as a solve does: the limited
    // drafts' values of such positions are poorer guesses.
    const bool early = maxDraft == kUnlimited && draft > kExactAfterDraft && draft < open;
    const int searched = early || draft >= open ? kUnlimited : draft;
    const uint64_t inexactBefore = _inexact;
    int line = -1;
    const int value = Mtd(position, early ? kFirstGuess : guess, searched, line);
    if (_aborted) {
      // An exact search cut short may still have proven a line worth what the last iteration
      // judged the position worth (its first test, guessing the side to move ahead, proves a line
      // that keeps a lead): that line is then the sounder choice.
      if (searched == kUnlimited && choice.draft > 0 && line >= 0 && value >= choice.value)
        choice.line = line;
      break;
    }
    choice = {line, value, searched, _inexact == inexactBefore};
    guess = value;
    if (choice.exact || draft >= maxDraft) break;
  }
  _deadline = Clock::time_point::max();
  return choice;
}

int SearchThread::Judge(Position position) {
  if (_owner._plain) return Evaluate(position);
  if (!_owner._battle) return JudgeLeaf(_geometry, position, _chains, _components);
  if (!_battle) _battle = std::make_unique<ChainBattle>(_geometry, kBattleTableBits);
  return JudgeLeaf(_geometry, position, _chains, *_battle, kBattleBudget, _components);
}

int SearchThread::Evaluate(Position position) {
  // The plain evaluation: the side to move takes what it can, and what it takes is the value. It
  // sees boxes, not who will be forced to open chains (JudgeLeaf, for the other levels, does).
  const int remaining = _geometry.BoxCount() - CompletedBoxes(_geometry, position);
  return std::clamp(TakeEveryBox(_geometry, position), -remaining, remaining);
}

}  // namespace TsGame
