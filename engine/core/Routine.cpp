/*
 * Runs coroutines as tasks that are resumed at set points of the frame. Start wraps a routine in a
 * task and runs it to its first wait; the awaiter then records in the task what it waits for and
 * which frame is innermost, and ResumeTimed or ResumeEndOfFrame resumes that frame when it is due.
 * Ended tasks are only marked dead and counted, and Compact drops them later, when no pass is
 * walking the list. Tasks are held by pointer, so references to them survive growth of the list.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// ----- Routine -----

Routine& Routine::operator=(Routine&& other) noexcept {
    // Without this test a self-move would destroy the frame and keep the handle to it.
    if (this != &other) {
        if (m_handle)
            m_handle.destroy();
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle)
        m_handle.destroy();
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // The frame stays suspended at its end until its Routine destroys it, so the scheduler can
    // still read finished and error.
    p.finished = true;
    if (p.parent) {
        // Hand control back to the awaiting routine, which becomes the innermost frame again.
        if (p.task)
            p.task->leaf = p.parent;
        // Returning the handle transfers control directly, without nesting a resume call on the
        // stack.
        return p.parent;
    }
    // A root has no parent, so control goes back to the resume call in RoutineScheduler::Resume.
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> caller) {
    promise_type& child = m_handle.promise();
    child.parent = caller;
    // The child shares its caller's task, so a wait inside it is recorded where the scheduler
    // looks, and leaf makes the next resume enter the child, not the caller.
    child.task = caller.promise().task;
    if (child.task)
        child.task->leaf = m_handle;
    return m_handle;
}

// Rethrows the child's exception inside the awaiting routine, which may catch it; otherwise it
// climbs frame by frame to the root, where Resume logs it.
void Routine::await_resume() {
    if (m_handle && m_handle.promise().error)
        std::rethrow_exception(m_handle.promise().error);
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineTask* task = h.promise().task;
    if (task == nullptr)
        return;  // not started through a scheduler: it simply stays suspended
    const Time& time = task->scheduler->time();
    task->leaf = h;
    task->wait = kind;
    // ResumeTimed skips a task while waitFrame >= the current frame, so a wait begun in frame 10
    // is first looked at in frame 11, even Wait(0).
    task->waitFrame = time.frameCount();
    task->waitPass = task->scheduler->EndOfFramePass();
    task->predicate = std::move(predicate);
    switch (kind) {
        case WaitKind::GameTime:
            task->until = time.time() + seconds;
            break;
        case WaitKind::RealTime:
            task->until = time.unscaledTime() + seconds;
            break;
        default:
            task->until = 0;
    }
}

// ----- scheduler -----

RoutineScheduler::~RoutineScheduler() {
    for (auto& task : m_tasks)
        task->dead = true;
    m_tasks.clear();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid())
        return {};
    auto task = std::make_unique<RoutineTask>();
    task->id = m_nextId++;
    task->owner = owner;
    task->scheduler = this;
    task->leaf = routine.Handle();
    // Must be set before the first resume, because waits and awaited children find their task
    // through the promise.
    routine.Handle().promise().task = task.get();
    task->root = std::move(routine);
    RoutineTask& ref = *task;
    // Ids only rise and tasks are appended, which keeps the list sorted for the binary search in
    // Find.
    m_tasks.push_back(std::move(task));
    ++m_liveByOwner[owner];
    RoutineHandle handle{ref.id};
    // The routine runs at once up to its first wait.
    ++m_iterating;
    // The raised m_iterating keeps a nested start or stop from compacting the list, which could
    // free tasks that callers further up still refer to.
    Resume(ref);
    --m_iterating;
    // Read before compacting: a routine that ended without waiting is freed there.
    const bool endedAtOnce = ref.dead;
    CompactIfCrowded();
    return endedAtOnce ? RoutineHandle{} : handle;
}

void RoutineScheduler::Resume(RoutineTask& task) {
    // Cleared before resuming, since the routine may record its next wait during the call and
    // clearing afterwards would erase it.
    task.wait = WaitKind::None;
    task.predicate = nullptr;
    task.running = true;
    try {
        task.leaf.resume();
    } catch (const std::exception& e) {
        // Exceptions are captured by the promise; this only guards odd resumptions.
        log::Error("routine threw: {}", e.what());
    }
    task.running = false;
    auto& rootPromise = task.root.Handle().promise();
    // A dead task here was stopped during its own run. Kill could only mark it then, so the second
    // call below frees its frame.
    if (rootPromise.finished || task.dead) {
        if (rootPromise.error) {
            std::string who = task.owner ? task.owner->gameObject().Name() : std::string("?");
            try {
                std::rethrow_exception(rootPromise.error);
            } catch (const std::exception& e) {
                log::Error("Exception in routine of '{}': {}", who, e.what());
            } catch (...) {
                log::Error("Exception in routine of '{}'", who);
            }
        }
        Kill(task);
    }
}

void RoutineScheduler::Kill(RoutineTask& task) {
    if (!task.dead) {
        task.dead = true;
        ++m_dead;
        // Entries are erased at zero, which lets StopAll return early for an owner without live
        // routines.
        if (auto owner = m_liveByOwner.find(task.owner); owner != m_liveByOwner.end() && --owner->second == 0)
            m_liveByOwner.erase(owner);
    }
    // Destroying a coroutine frame that is still executing is undefined behaviour, so only the
    // mark is set.
    if (task.running)
        return;  // destroyed once it has suspended
    task.wait = WaitKind::None;
    task.predicate = nullptr;
    task.root = Routine();  // destroys the root frame and, through it, any awaited child frames
}

RoutineTask* RoutineScheduler::Find(RoutineHandle handle) const {
    // Finds the first id not below the wanted one; with ids 3, 5, 9 a search for 4 lands on 5, and
    // the comparison below turns that into null.
    auto it = std::lower_bound(m_tasks.begin(), m_tasks.end(), handle.id,
                               [](const auto& t, std::uint64_t id) { return t->id < id; });
    if (it == m_tasks.end() || (*it)->id != handle.id || (*it)->dead)
        return nullptr;
    return it->get();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle)
        return;
    if (RoutineTask* task = Find(handle))
        Kill(*task);
    CompactIfCrowded();
}

void RoutineScheduler::StopAll(const Component* owner) {
    if (!m_liveByOwner.contains(owner))
        return;
    for (auto& task : m_tasks) {
        if (task->owner == owner && !task->dead)
            Kill(*task);
    }
    CompactIfCrowded();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return handle && Find(handle) != nullptr;
}

std::size_t RoutineScheduler::Count() const {
    return m_tasks.size() - m_dead;
}

void RoutineScheduler::ResumeTimed() {
    ++m_iterating;
    const std::uint64_t frame = m_time.frameCount();
    // Index loop: routines started during this pass are appended and wait for a later frame.
    for (std::size_t i = 0; i < m_tasks.size(); ++i) {
        RoutineTask& task = *m_tasks[i];
        if (task.dead || task.running || task.waitFrame >= frame)
            continue;
        bool due = false;
        switch (task.wait) {
            case WaitKind::GameTime:
                // The tolerance absorbs rounding: ten steps of 0.1 add up to just under 1.0, yet a
                // one-second wait is still due.
                due = m_time.time() + 1e-9 >= task.until;
                break;
            case WaitKind::RealTime:
                due = m_time.unscaledTime() + 1e-9 >= task.until;
                break;
            case WaitKind::NextFrame:
                due = true;
                break;
            case WaitKind::Until:
                try {
                    due = !task.predicate || task.predicate();
                } catch (const std::exception& e) {
                    log::Error("Exception in routine condition: {}", e.what());
                    // A condition that throws ends its routine, so it is not evaluated and logged
                    // again each frame.
                    Kill(task);
                }
                break;
            default:
                break;
        }
        if (due && !task.dead)
            Resume(task);
    }
    --m_iterating;
    // Only the outermost pass compacts, as erasing entries would shift the indices of a loop still
    // running.
    if (m_iterating == 0)
        Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    ++m_iterating;
    // The counter moves on before any task runs. In pass 5 it already reads 6, so a routine that
    // waits for the end of the frame again records 6 and is skipped until the next pass.
    const std::uint64_t pass = m_endOfFramePass++;
    for (std::size_t i = 0; i < m_tasks.size(); ++i) {
        RoutineTask& task = *m_tasks[i];
        if (task.dead || task.running || task.wait != WaitKind::EndOfFrame || task.waitPass > pass)
            continue;
        Resume(task);
    }
    --m_iterating;
    if (m_iterating == 0)
        Compact();
}

void RoutineScheduler::Compact() {
    if (m_dead == 0)
        return;
    for (auto& task : m_tasks) {
        if (task->dead && !task->running && task->root.Valid())
            task->root = Routine();
    }
    const std::size_t before = m_tasks.size();
    m_tasks.erase(
        std::remove_if(m_tasks.begin(), m_tasks.end(), [](const auto& t) { return t->dead && !t->running; }),
        m_tasks.end());
    // Subtracts only what was erased: with 4 dead tasks, one of them still running, 3 go and
    // m_dead stays 1.
    m_dead -= before - m_tasks.size();
}

void RoutineScheduler::CompactIfCrowded() {
    // With 70 dead, a list of 130 is compacted (140 > 130) but one of 200 is not, so each full
    // walk removes more than half of the list.
    if (m_iterating == 0 && m_dead > kCompactThreshold && 2 * m_dead > m_tasks.size())
        Compact();
}

}  // namespace engine
