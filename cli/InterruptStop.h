#pragma once
// Ctrl-C for velbrina-draw: the first SIGINT raises the job's stop flag, so the
// walk ends and the draw is made from what was found; a second SIGINT ends the
// process at once with DrawExit::Abandoned. A process that started with SIGINT
// ignored (a background job of a non-interactive shell) keeps ignoring it.

struct SearchJob;

// Installs the handler on the first call and points it at pJob; a Ctrl-C that
// came before (while no job was attached) raises pJob's stop flag at once. Null
// detaches the job: a first SIGINT then only waits for the next job, a second
// still ends the process. Detach only once no other thread can run the handler,
// i.e. after the worker has been joined, before pJob goes away.
void StopOnInterrupt(SearchJob* pJob);
