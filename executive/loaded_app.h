// The loaded application: what the link step (executive/link.h) makes of the
// declared sheets and installs, and what the runtime reads of it (the pass's
// task functions, the transfers, the end of pass, the tables behind the
// symbol lookup). Kept apart from the link itself so that the parts the
// loaded application holds (end of pass, transfers) can read it without
// including the link.
#pragma once
#include <array>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "executive/declare.h"
#include "executive/end_of_pass.h"
#include "executive/rederive.h"
#include "executive/symbol_table.h"
#include "executive/transfers.h"

// An input whose source is not declared: it reads a zero cell of its own.
struct StubCell {
  std::string source;  // the name as the inputs wrote it
  VarType type;
  void* address;                     // set once the memory is laid out
  std::vector<std::string> readers;  // inputs that read it, "SHEET.BLOCK.PIN"
};

// A resolved wire: reader input -> source pin (or stub).
struct Connection {
  BlockDecl* reader;
  PinDecl* input;
  BlockDecl* writer;  // null for a stub
  PinDecl* source;    // null for a stub
  int stub;           // index into LoadedApp::stubs, or -1
  void* slot = nullptr;  // transfer slot the input reads instead of the source, once assigned
  int slot_id = -1;      // index into LoadedApp::slots, or -1
};

// What the rest of the system knows of one variable entry (same index as
// _dbug_var; entries 0 and last are blank).
struct VarInfo {
  std::string full_name;  // "CATEGORY.BLOCK.PIN" ("_SYS_VARS.Product Name")
  BlockDecl* block;       // null for _SYS_VARS/_APP_VARS and the end markers
  PinDecl* pin;
  void* value;            // the working value (never the descriptor)
  int descriptor;         // index in _an_tune/_int_tune/_tmr_tune, or -1
  VarType type = VarType::Text;
};

// A value kept in the save file: every saved tunable and saved pin.
struct SavedValue {
  std::string name;  // "CATEGORY.BLOCK.PIN"
  VarType type;
  void* address;
  double init;
  std::string init_text;
  const PinDecl* pin;
};

// What a pass calls for one step, packed so that a pass reads its calls from
// one contiguous array rather than from each step's declaration.
struct StepCall {
  PassFn fn;
  void* object;
};

struct TaskFunction {
  int number;
  std::vector<const PassStep*> steps;  // in pass order
  std::vector<StepCall> calls;         // parallel to steps
};

struct LoadedApp {
  std::unique_ptr<AppDecl> decl;
  std::vector<std::string> category_names;  // parallel to decl->categories(): sheet name or _ub<N>
  std::vector<VarInfo> vars;                 // parallel to _dbug_var
  std::vector<SavedValue> saved;             // declaration order
  std::vector<Connection> connections;
  std::vector<StubCell> stubs;
  std::array<std::vector<TaskFunction>, NUM_RATE_GROUPS> tasks;  // by number
  std::vector<TransferSlot> slots;                               // in allocation order
  std::array<std::vector<const TransferSlot*>, NUM_TRANSFER_PAIRS> pair_slots;  // in element order
  std::array<PairMoves, NUM_TRANSFER_PAIRS> pair_moves;  // pair_slots as the moves copy them
  std::array<GroupEndOfPass, NUM_RATE_GROUPS> end_of_pass;
  std::vector<RederiveRow> rederive_rows;  // groups 10 ... 160 ms, then blocks of no group

  // Storage behind the exported tables.
  std::deque<std::string> texts;
  std::vector<DbugHdr> hdr;
  std::vector<DbugVar> var;
  std::vector<AnTune> an;
  std::vector<IntTune> in;
  std::vector<TmrTune> tmr;
  std::vector<SampTune> samp;
  std::vector<const char*> ub_names;
  std::vector<const char*> ub_mappings;
  // "CATEGORY.BLOCK.PIN" of every output and input (named or not) -> pin.
  std::unordered_map<std::string, std::pair<BlockDecl*, PinDecl*>> pins;
  std::unordered_map<std::string, std::string> alias_keys;     // "<path>.<pin>" -> key
  std::unordered_map<std::string, std::string> instance_cats;  // "<path>" -> "_ub<N>"
  std::unordered_map<std::string, int> stub_index;             // source -> stubs index
};

// The loaded application, or null before the first successful link.
const LoadedApp* loaded_app();
