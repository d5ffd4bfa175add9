/*
 * Hands a study to Slurm as a job array, one task per shard, with a merge job that depends on it,
 * and later tells how the shards fared and runs failed ones again. submit_study writes two batch
 * scripts into the study folder and notes the shard count and job ids in jobs.txt. run_status
 * starts from that file alone, and asks squeue, the shard folders and scontrol for the rest. Array
 * tasks count from 0 and shards from 1, so shard k is task k-1 throughout. Slurm's commands are
 * run by run_captured without a shell.
 */
#include "slurm_jobs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

#include "shard_merge.h"

namespace {

void say(const std::string& line) { std::fprintf(stderr, "pellinor-study: %s\n", line.c_str()); }

struct program_output {
  int status = -1;  // the exit status, -1 when it did not start or was killed
  std::string text;  // its standard output and error
};

// Runs argv (looked up in PATH, no shell) in folder `cwd` and keeps what it prints.
program_output run_captured(const std::vector<std::string>& argv, const std::string& cwd) {
  program_output out;
  int pipe_fds[2];
  // Close-on-exec keeps the pipe's own descriptors out of the program that is run. The copies dup2
  // makes on 1 and 2 do not inherit the flag, so its output still arrives.
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
    // The reason takes the place of the output, so callers that quote first_line(text) report it
    // like a message of the command itself.
    out.text = std::strerror(errno);
    return out;
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    out.text = std::strerror(errno);
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    return out;
  }
  if (pid == 0) {
    // With its input at end of file from the start, the command can neither wait for the terminal
    // nor take what was typed for this program.
    const int null_fd = ::open("/dev/null", O_RDONLY);
    if (null_fd >= 0) ::dup2(null_fd, 0);
    ::dup2(pipe_fds[1], 1);
    ::dup2(pipe_fds[1], 2);
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    std::vector<char*> args;
    // execvp wants pointers to non-const char. They point into argv's strings, which live until
    // the exec replaces this process.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    // What the parent reads as the reason; nothing more can be done if it cannot be said.
    const std::string line = argv[0] + ": " + std::strerror(errno) + "\n";
    // A plain write and _exit are used because the child holds a copy of the parent's stdio
    // buffers, which a normal exit would flush a second time.
    [[maybe_unused]] const ssize_t said = ::write(2, line.data(), line.size());
    ::_exit(127);
  }
  ::close(pipe_fds[1]);
  char buffer[4096];
  // Reads until every write end is closed, which is why the parent has just closed its own;
  // otherwise the last read would never return 0. Reading comes before waitpid, since a child that
  // prints more than the pipe holds would block while the parent waited for it to end.
  for (;;) {
    const ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipe_fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by a signal is given -1, like one that was never forked. A program that could
  // not be executed shows as 127, with the reason in the text.
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

std::string first_line(const std::string& text) {
  const std::string line = text.substr(0, text.find('\n'));
  return line.empty() ? "(no output)" : line;
}

// False also when the path cannot be opened as a folder, so a plain file of that name does not
// pass for an empty one.
bool is_empty_folder(const std::string& path) {
  DIR* d = ::opendir(path.c_str());
  if (!d) return false;
  bool empty = true;
  while (dirent* e = ::readdir(d))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) empty = false;
  ::closedir(d);
  return empty;
}

// lstat looks at the name itself, so a symbolic link counts even when its target is gone.
bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Writes a new file whole; empty on success, else the line.
std::string write_new_file(const std::string& path, const std::string& text) {
  // O_EXCL makes this fail on a name that is already there, so no earlier script is overwritten.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return "cannot write " + path + ": " + std::strerror(errno);
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, so a full disk is given as the reason.
      const int error = n < 0 ? errno : ENOSPC;
      ::close(fd);
      return "cannot write " + path + ": " + std::strerror(error);
    }
    done += static_cast<std::size_t>(n);
  }
  // Some file systems, NFS among them, report a failed write only at close.
  if (::close(fd) != 0) return "cannot write " + path + ": " + std::strerror(errno);
  return "";
}

// Appends one line to FOLDER/jobs.txt in one write.
std::string append_job_line(const std::string& folder, const std::string& line) {
  const std::string path = folder + "/jobs.txt";
  // With O_APPEND the line goes after whatever jobs.txt holds, so ids of earlier submissions stay
  // on record.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return "cannot write " + path + ": " + std::strerror(errno);
  const std::string text = line + "\n";
  const bool whole = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // Kept before the close, which may change errno.
  const int error = errno;
  ::close(fd);
  return whole ? "" : "cannot write " + path + ": " + std::strerror(error);
}

// The script of shard_script spells the same name in shell, and describe_shard looks for it here,
// so the two must agree: shard 3 of 8 is shard-3-of-8, without leading zeros.
std::string shard_folder_name(int k, int count) {
  return "shard-" + std::to_string(k) + "-of-" + std::to_string(count);
}

// An option left empty gets no line, which leaves the choice to the cluster's defaults.
std::string sbatch_options(const cluster_options& c) {
  std::string s;
  if (!c.partition.empty()) s += "#SBATCH --partition=" + c.partition + "\n";
  if (!c.time_limit.empty()) s += "#SBATCH --time=" + c.time_limit + "\n";
  return s;
}

std::string shard_script(const std::string& program, const std::vector<std::string>& study_args,
                         const cluster_options& c) {
  const std::string k = std::to_string(c.slurm_shards);
  // The exec makes the program take the shell's place, so signals from Slurm reach it directly and
  // its exit status is the task's, on which the merge's dependency rests.
  std::string command = "exec " + shell_word(program);
  for (const std::string& a : study_args) command += " " + shell_word(a);
  // The count is filled in now, while $shard is left for the task's shell. The :-1 gives one job
  // when Slurm sets no CPU count, where set -u would otherwise end the script.
  command += " \\\n  --jobs \"${SLURM_CPUS_PER_TASK:-1}\" --shard \"$shard/" + k + "\" --out \"shards/shard-$shard-of-" +
             k + "\"\n";
  // For 8 shards the array is 0-7; task 2 sets shard=3, writes shards/shard-3-of-8 and logs to
  // logs/shard-2.log, as %a is the task's index. Appending keeps the log of an earlier try when
  // the task is submitted again. The #SBATCH lines have to stay above the first command, because
  // sbatch stops looking for them there.
  return "#!/bin/bash\n"
         "# The shards of one study, a task of the job array each: task t computes\n"
         "# shard t+1 of " + k + " into shards/shard-(t+1)-of-" + k + "/. Written by pellinor-study;\n"
         "# submitted from this folder (paths are relative to it).\n"
         "#SBATCH --job-name=pellinor-study\n"
         "#SBATCH --array=0-" + std::to_string(c.slurm_shards - 1) + "\n"
         "#SBATCH --cpus-per-task=" + std::to_string(c.cpus_per_task) + "\n"
         "#SBATCH --output=logs/shard-%a.log\n"
         "#SBATCH --open-mode=append\n" +
         sbatch_options(c) +
         "set -eu\n"
         "shard=$((SLURM_ARRAY_TASK_ID + 1))\n" + command;
}

std::string merge_script(const std::string& program, const cluster_options& c) {
  const std::string k = std::to_string(c.slurm_shards);
  // Slurm removes the job when its dependency can no longer be met, as after a failed task,
  // instead of leaving it in the queue. The pattern stays unquoted for the shell to expand; it
  // sorts shard-10 before shard-2, and check_shards puts the shards in column order. Folders set
  // aside in failed/ lie outside the pattern.
  return "#!/bin/bash\n"
         "# The merge of the shards into study/, once every task of the array has\n"
         "# ended well. Written by pellinor-study; submitted from this folder.\n"
         "#SBATCH --job-name=pellinor-study-merge\n"
         "#SBATCH --output=logs/merge.log\n"
         "#SBATCH --open-mode=append\n"
         "#SBATCH --kill-on-invalid-dep=yes\n" +
         sbatch_options(c) +
         "set -eu\n"
         "exec " + shell_word(program) + " merge study shards/shard-*-of-" + k + "\n";
}

std::string this_program() {
  char path[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the length. The full path lets
  // the scripts start this same program on a node with another PATH; the bare name is the
  // fallback.
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "pellinor-study";
  return std::string(path, static_cast<std::size_t>(n));
}

// The job id sbatch --parsable printed ("12" or "12;cluster"), else empty.
std::string parsed_job_id(const program_output& o) {
  if (o.status != 0) return "";
  std::string id;
  for (char ch : o.text) {
    if (ch < '0' || ch > '9') break;
    id += ch;
  }
  return id;
}

// Runs sbatch inside the study folder, which Slurm then takes as the job's working folder, so the
// relative paths in the scripts hold. An empty id means failure, with `error` set. The script has
// to be the last argument, as the message names it from there.
std::string submit(const std::string& folder, const std::vector<std::string>& sbatch_args, std::string& error) {
  std::vector<std::string> argv{"sbatch", "--parsable"};
  argv.insert(argv.end(), sbatch_args.begin(), sbatch_args.end());
  const program_output o = run_captured(argv, folder);
  const std::string id = parsed_job_id(o);
  if (id.empty()) error = "sbatch " + sbatch_args.back() + " failed: " + first_line(o.text);
  return id;
}

// What jobs.txt says: the number of shards and the jobs submitted.
struct job_history {
  int shards = 0;
  // Both in order of submission, the latest last. A resubmission adds one to each.
  std::vector<std::string> arrays, merges;
};

// A file without a shard count above 0 is refused, since the count says which shards to look for.
// Lines of another kind are passed over.
bool read_job_history(const std::string& folder, job_history& h) {
  std::FILE* f = std::fopen((folder + "/jobs.txt").c_str(), "r");
  if (!f) return false;
  char line[256];
  while (std::fgets(line, sizeof line, f)) {
    std::istringstream in(line);
    std::string kind, value;
    in >> kind >> value;
    if (kind == "shards") h.shards = std::atoi(value.c_str());
    if (kind == "array") h.arrays.push_back(value);
    if (kind == "merge") h.merges.push_back(value);
  }
  std::fclose(f);
  return h.shards > 0;
}

std::string joined(const std::vector<std::string>& items, const char* between) {
  std::string out;
  for (const std::string& s : items) out += (out.empty() ? "" : between) + s;
  return out;
}

// The active jobs' states from squeue: "12_3" (an array task) or "13" -> "PENDING".
std::map<std::string, std::string> active_jobs(const std::vector<std::string>& ids, std::string& note) {
  std::map<std::string, std::string> states;
  // Without ids, as before the array line is recorded, there is nothing to ask squeue about.
  if (ids.empty()) return states;
  // --array gives each task a line of its own. Without it, waiting tasks are folded into one entry
  // such as 12_[0-7], which the lookup of 12_3 would miss.
  const program_output o =
      run_captured({"squeue", "--noheader", "--array", "--jobs=" + joined(ids, ","), "--format=%i %T"}, ".");
  if (o.status != 0) {
    // Jobs that have all left the queue are no error of ours.
    if (o.text.find("Invalid job id") == std::string::npos) note = "squeue: " + first_line(o.text);
    return states;
  }
  std::istringstream in(o.text);
  std::string id, state;
  while (in >> id >> state) states[id] = state;
  return states;
}

// A job's state as the controller tells it ("CANCELLED"), empty once it has
// forgotten the job (or for a task cancelled before it began).
std::string job_state(const std::string& id) {
  const program_output o = run_captured({"scontrol", "show", "job", "--oneliner", id}, ".");
  const std::size_t at = o.status == 0 ? o.text.find("JobState=") : std::string::npos;
  if (at == std::string::npos) return "";
  // 9 is the length of "JobState=". From "JobState=FAILED Reason=..." this takes "FAILED"; if
  // neither blank nor line end follows, the length is huge and substr stops at the end of the
  // text.
  const std::size_t from = at + 9;
  return o.text.substr(from, o.text.find_first_of(" \n", from) - from);
}

// How a task of the arrays ended ("job 6_2 CANCELLED"), the latest submission's first.
std::string ended_task(const std::vector<std::string>& arrays, int task) {
  // A resubmitted shard has a task in more than one array. An array that did not include this task
  // gives no state, and the search goes on to the one before it.
  for (auto a = arrays.rbegin(); a != arrays.rend(); ++a) {
    const std::string id = *a + "_" + std::to_string(task);
    const std::string state = job_state(id);
    if (!state.empty()) return "job " + id + " " + state;
  }
  return "";
}

// run_status counts the done ones and gathers the failed ones for a resubmission; an active shard
// is neither.
struct shard_state {
  enum kind_t { done, active, failed } kind = failed;
  std::string detail;
};

// One shard's state: its task still in the queue, else what its folder holds
// (with how Slurm says its task ended, and where its output went, when it failed).
shard_state describe_shard(const std::string& folder, const job_history& history,
                           const std::map<std::string, std::string>& active, int k) {
  // The queue is asked before the folder, because a shard still being computed may have an
  // unfinished folder that would read as failed. Shard 3 of array 12 is found under 12_2.
  for (auto a = history.arrays.rbegin(); a != history.arrays.rend(); ++a) {
    const auto it = active.find(*a + "_" + std::to_string(k - 1));
    if (it != active.end()) return {shard_state::active, it->second + " as job " + it->first};
  }
  const std::string path = folder + "/shards/" + shard_folder_name(k, history.shards);
  std::string problem;
  const auto shard = exists(path) ? read_shard_folder(path, problem) : std::nullopt;
  if (shard && shard->complete) {
    // The host is left out of the line when timing.json, or its host member, is absent.
    const json_value* host = shard->timing ? shard->timing->member("host") : nullptr;
    return {shard_state::done,
            "done, " + columns_text(shard->record.columns) + (host ? " on " + host->text : std::string())};
  }
  // This text stands when there is no folder at all; the branches below replace it when there is
  // one, readable or not.
  shard_state s{shard_state::failed, "failed: it never started (cancelled, or its task failed before)"};
  if (shard)
    s.detail = "failed: " + std::to_string(shard->rows) + " rows of " + columns_text(shard->record.columns) +
               (shard->stopped.empty() ? "" : ", " + shard->stopped);
  else if (exists(path))
    s.detail = "failed: " + problem;
  const std::string slurm = ended_task(history.arrays, k - 1);
  if (!slurm.empty()) s.detail += "; " + slurm;
  // Named by the task's index, as the script's %a does: shard 3 has logs/shard-2.log.
  const std::string log = "logs/shard-" + std::to_string(k - 1) + ".log";
  if (exists(folder + "/" + log)) s.detail += "; its output in " + log;
  return s;
}

// Sets the failed shards' folders aside (nothing they hold is lost), cancels
// the merge jobs still waiting (they would wait for good), submits the failed
// array indices and a merge that waits for them and for tasks still running.
int resubmit_shards(const std::string& folder, const job_history& history,
                    const std::map<std::string, std::string>& active, const std::vector<int>& failed) {
  const int count = history.shards;
  std::vector<std::string> tasks, names;
  for (int k : failed) {
    const std::string path = folder + "/shards/" + shard_folder_name(k, count);
    if (exists(path)) {
      ::mkdir((folder + "/failed").c_str(), 0777);
      // The new run writes to the old folder's name, so the old one has to move. It takes the
      // first free number: shard-3-of-8.1, then .2 after another failure.
      std::string aside;
      for (int n = 1; aside.empty() || exists(aside); ++n)
        aside = folder + "/failed/" + shard_folder_name(k, count) + "." + std::to_string(n);
      // Stops before anything is submitted. Shards already set aside have no folder now, so the
      // next status finds them failed again and they can still be resubmitted.
      if (::rename(path.c_str(), aside.c_str()) != 0) {
        say("cannot set " + path + " aside: " + std::strerror(errno));
        return 1;
      }
    }
    tasks.push_back(std::to_string(k - 1));
    names.push_back(std::to_string(k) + "/" + std::to_string(count));
  }
  std::string note;
  // Only merges that have not begun are cancelled; the new merge submitted below takes their
  // place.
  for (const auto& [id, state] : active_jobs(history.merges, note))
    if (state == "PENDING") run_captured({"scancel", id}, ".");
  std::string error;
  // An --array on the command line overrides the one in the script, so just the failed tasks run:
  // shards 3 and 5 give --array=2,4.
  const std::string array = submit(folder, {"--array=" + joined(tasks, ","), "study.sbatch"}, error);
  // An empty `error` here means sbatch took the job but its id could not be written to jobs.txt.
  if (array.empty() || !append_job_line(folder, "array " + array).empty()) {
    say(error.empty() ? "cannot record the array job" : error);
    return 1;
  }
  // The new array must end well as a whole. Older arrays with tasks still in the queue are waited
  // for with afterany, because an array in which a task has failed can no longer meet afterok. The
  // commas demand all the conditions together.
  std::string dependency = "--dependency=afterok:" + array;
  for (const std::string& a : history.arrays) {
    bool still_active = false;
    // The underscore in the prefix keeps array 12 from matching a task of array 123.
    for (const auto& entry : active) still_active |= entry.first.rfind(a + "_", 0) == 0;
    if (still_active) dependency += ",afterany:" + a;
  }
  const std::string merge = submit(folder, {dependency, "merge.sbatch"}, error);
  if (merge.empty() || !append_job_line(folder, "merge " + merge).empty()) {
    say(error.empty() ? "cannot record the merge job" : error);
    return 1;
  }
  std::printf("pellinor-study: shards %s resubmitted as job array %s, their merge as job %s\n",
              joined(names, ", ").c_str(), array.c_str(), merge.c_str());
  return 0;
}


}  // namespace

std::string host_name() {
  // Zeroed and one byte longer than what gethostname may fill, so the name is terminated even if
  // it was cut short.
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return "";
  return name;
}

std::string shell_word(const std::string& text) {
  // An empty word has to be quoted, or the shell would drop the argument.
  bool plain = !text.empty();
  for (char ch : text)
    if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
          std::strchr("_-.,/:=+@%", ch)))
      plain = false;
  if (plain) return text;
  std::string out = "'";
  // A quote cannot stand inside single quotes, so each one closes them, adds an escaped quote and
  // opens them again: it's becomes 'it'\''s'.
  for (char ch : text) out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return out + "'";
}

// Gives 0 when the jobs are queued or only the scripts were wanted, 2 for more shards than
// columns, 74 when the folder or a file in it cannot be made, and 1 when a job cannot be submitted
// or recorded. The width is checked before anything is created.
int submit_study(const study_parameters& p, const std::vector<std::string>& study_args, const std::string& out,
                 const cluster_options& cluster) {
  if (cluster.slurm_shards > p.width) {
    say("--slurm " + std::to_string(cluster.slurm_shards) + " needs a grid of at least " +
        std::to_string(cluster.slurm_shards) + " columns");
    return 2;
  }
  // A folder that exists is taken only when empty, so the subfolders and scripts made below meet
  // nothing of another study.
  if (::mkdir(out.c_str(), 0777) != 0 && !(errno == EEXIST && is_empty_folder(out))) {
    say(errno == EEXIST ? "the study folder " + out + " already holds files; give a new or empty folder"
                        : "cannot make the study folder " + out + ": " + std::strerror(errno));
    return 74;
  }
  const std::string program = this_program();
  std::string problem;
  // From here to the jobs.txt line each step runs only while `problem` is empty, so the first
  // failure is the one reported.
  for (const char* sub : {"/shards", "/logs"})
    if (problem.empty() && ::mkdir((out + sub).c_str(), 0777) != 0)
      problem = "cannot make " + out + sub + ": " + std::strerror(errno);
  if (problem.empty()) problem = write_new_file(out + "/study.sbatch", shard_script(program, study_args, cluster));
  if (problem.empty()) problem = write_new_file(out + "/merge.sbatch", merge_script(program, cluster));
  // The count goes in before any job is submitted, as read_job_history refuses a jobs.txt without
  // it.
  if (problem.empty()) problem = append_job_line(out, "shards " + std::to_string(cluster.slurm_shards));
  if (!problem.empty()) {
    say(problem);
    return 74;
  }
  if (cluster.script_only) {
    std::printf("pellinor-study: wrote %s/study.sbatch and %s/merge.sbatch; submit them from %s:\n"
                "  id=$(sbatch --parsable study.sbatch) && sbatch --dependency=afterok:$id merge.sbatch\n"
                "  (record them with: echo \"array $id\" >> jobs.txt, for pellinor-study status)\n",
                out.c_str(), out.c_str(), out.c_str());
    return 0;
  }
  std::string error;
  const std::string array = submit(out, {"study.sbatch"}, error);
  // The array's id is recorded before the merge is submitted, so that run_status can still find
  // the tasks if the merge fails to go in.
  if (array.empty() || !append_job_line(out, "array " + array).empty()) {
    say(error.empty() ? "cannot record the array job in " + out + "/jobs.txt" : error);
    return 1;
  }
  // afterok on the array's id waits for every one of its tasks to exit with 0.
  const std::string merge = submit(out, {"--dependency=afterok:" + array, "merge.sbatch"}, error);
  if (merge.empty() || !append_job_line(out, "merge " + merge).empty()) {
    say(error.empty() ? "cannot record the merge job in " + out + "/jobs.txt" : error);
    return 1;
  }
  std::printf("pellinor-study: %d shards submitted as job array %s, their merge into %s/study as job %s\n"
              "pellinor-study: progress: squeue --jobs=%s,%s; afterwards: pellinor-study status %s\n",
              cluster.slurm_shards, array.c_str(), out.c_str(), merge.c_str(), array.c_str(), merge.c_str(),
              shell_word(out).c_str());
  return 0;
}

// Gives 0 when no shard has failed, even if some are still active, 1 when some have and no
// resubmission was asked for, and 2 for bad arguments or a folder without a job history. With
// --resubmit and failed shards the status is that of resubmit_shards.
int run_status(const std::vector<std::string>& args) {
  const bool resubmit = args.size() == 2 && args[1] == "--resubmit";
  if (args.empty() || args.size() > 2 || (args.size() == 2 && !resubmit)) {
    say("usage: pellinor-study status FOLDER [--resubmit]");
    return 2;
  }
  const std::string& folder = args[0];
  job_history history;
  if (!read_job_history(folder, history)) {
    say(folder + " is no study handed to Slurm (no jobs.txt with its shards)");
    return 2;
  }
  std::string note;
  const auto active = active_jobs(history.arrays, note);
  std::vector<int> failed;
  int done = 0;
  for (int k = 1; k <= history.shards; ++k) {
    const shard_state s = describe_shard(folder, history, active, k);
    if (s.kind == shard_state::done) ++done;
    if (s.kind == shard_state::failed) failed.push_back(k);
    std::printf("shard %d/%d: %s\n", k, history.shards, s.detail.c_str());
  }
  if (!note.empty()) std::printf("(%s)\n", note.c_str());
  std::string merged_text = ", merged into " + folder + "/study";
  // Whether the study is merged is judged by its study.json, not by the job's state. The latest
  // merge job is named while that file is absent; when no merge was recorded, as with scripts
  // submitted by hand, the line says nothing of it.
  if (!exists(folder + "/study/study.json") && !history.merges.empty()) {
    const std::string state = job_state(history.merges.back());
    merged_text = ", not merged yet (the merge is job " + history.merges.back() +
                  (state.empty() ? "" : ", " + state) + ")";
  } else if (!exists(folder + "/study/study.json")) {
    merged_text.clear();
  }
  std::printf("pellinor-study: %d of %d shards done%s\n", done, history.shards, merged_text.c_str());
  if (failed.empty()) return 0;
  if (!resubmit) {
    std::printf("pellinor-study: %zu failed; pellinor-study status %s --resubmit runs them again\n", failed.size(),
                shell_word(folder).c_str());
    return 1;
  }
  // Passes on the same view of the queue the shards were judged by, so the merge's dependencies
  // agree with the list of failed ones.
  return resubmit_shards(folder, history, active, failed);
}
