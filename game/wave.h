// One wave of a level as the level scene authors it: ten numbered groups, each an enemy template
// spawned `count` times, `rate` spawns per second.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/object.h"

struct Wave {
    static constexpr int GROUPS = 10;

    // Declared in this order (all templates, then all counts, then all rates) so that level
    // files read and write them as they always have.
    engine::Ref<engine::GameObject> enemy1, enemy2, enemy3, enemy4, enemy5, enemy6, enemy7, enemy8, enemy9, enemy10;
    int count1 = 0, count2 = 0, count3 = 0, count4 = 0, count5 = 0, count6 = 0, count7 = 0, count8 = 0, count9 = 0,
        count10 = 0;
    float rate1 = 0, rate2 = 0, rate3 = 0, rate4 = 0, rate5 = 0, rate6 = 0, rate7 = 0, rate8 = 0, rate9 = 0, rate10 = 0;

    template <class V> void Reflect(V& v) {
        v("enemy1", enemy1);
        v("enemy2", enemy2);
        v("enemy3", enemy3);
        v("enemy4", enemy4);
        v("enemy5", enemy5);
        v("enemy6", enemy6);
        v("enemy7", enemy7);
        v("enemy8", enemy8);
        v("enemy9", enemy9);
        v("enemy10", enemy10);
        v("count1", count1);
        v("count2", count2);
        v("count3", count3);
        v("count4", count4);
        v("count5", count5);
        v("count6", count6);
        v("count7", count7);
        v("count8", count8);
        v("count9", count9);
        v("count10", count10);
        v("rate1", rate1);
        v("rate2", rate2);
        v("rate3", rate3);
        v("rate4", rate4);
        v("rate5", rate5);
        v("rate6", rate6);
        v("rate7", rate7);
        v("rate8", rate8);
        v("rate9", rate9);
        v("rate10", rate10);
    }

    // Group n (0-based here) through member tables, so loops need not spell out ten names.
    static constexpr engine::Ref<engine::GameObject> Wave::*ENEMY[GROUPS] = {
        &Wave::enemy1, &Wave::enemy2, &Wave::enemy3, &Wave::enemy4, &Wave::enemy5,
        &Wave::enemy6, &Wave::enemy7, &Wave::enemy8, &Wave::enemy9, &Wave::enemy10};
    static constexpr int Wave::*COUNT[GROUPS] = {&Wave::count1, &Wave::count2, &Wave::count3, &Wave::count4,
                                                 &Wave::count5, &Wave::count6, &Wave::count7, &Wave::count8,
                                                 &Wave::count9, &Wave::count10};
    static constexpr float Wave::*RATE[GROUPS] = {&Wave::rate1, &Wave::rate2, &Wave::rate3, &Wave::rate4,
                                                  &Wave::rate5, &Wave::rate6, &Wave::rate7, &Wave::rate8,
                                                  &Wave::rate9, &Wave::rate10};

    engine::GameObject* Enemy(int group) const { return (this->*ENEMY[group]).Get(); }
    int Count(int group) const { return this->*COUNT[group]; }
    float Rate(int group) const { return this->*RATE[group]; }
    // Sets group n (0-based) in one call: handy for levels built in code.
    Wave& Group(int group, engine::GameObject* enemy, int count, float rate) {
        this->*ENEMY[group] = engine::Ref<engine::GameObject>(enemy);
        this->*COUNT[group] = count;
        this->*RATE[group] = rate;
        return *this;
    }
};
