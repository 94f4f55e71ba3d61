// Lets the module registry take back the hooks, commands and entry points that a module registers while it loads.
#pragma once

#include <functional>
#include <vector>

namespace drelkan {

class Registrations {
public:
    // What is registered during a trial is undone at its end, unless it is kept. Trials nest, and each decides alone
    // about its own registrations.
    class Trial {
    public:
        explicit Trial(Registrations& registrations);
        Trial(const Trial&) = delete;
        ~Trial();

        void keep() { undoSteps.clear(); }

    private:
        friend Registrations;

        Registrations& registrations;
        Trial* outer;
        std::vector<std::function<void()>> undoSteps;
    };

    // Outside a trial a registration is final, and `undo` is dropped.
    void record(std::function<void()> undo);

private:
    Trial* trial = nullptr;
};

}  // namespace drelkan
