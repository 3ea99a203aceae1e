#!/usr/bin/env python3
"""Gives a level's bus its damage states (objects 1130-1133): smoke from the engine once its
health is under half, and fire with the smoke at a quarter or less; both go when it is repaired.
All data: a trigger on the bus's health runs the first clause that holds.

Usage: tools/scenes/add_bus_damage.py assets/scenes/Level1.scene.json
Re-runnable: an earlier copy of these objects (one line each) is replaced."""
import sys

from scene_lines import write_objects

BUS = 20
PARTICLE = {"asset": "materials/particle.asset.json"}


def emitter(**fields):
    ps = {"type": "ParticleSystem", "castShadows": False, "sharedMaterial": PARTICLE, "looping": True, "duration": 1,
          "shape": 2, "maxParticles": 120}
    ps.update(fields)
    return ps


def set_active(ref, on):
    return {"type": "ActionSetActive", "target": {"target": 3, "gameObject": {"ref": ref}}, "active": on}


def below(value, comparison):
    return {"type": "IConditionsList", "conditions": [
        {"type": "ConditionVariableNumber", "variable": {"variableType": 0, "global": {"name": "Bus-Life"}},
         "comparison": comparison, "compareTo": {"optionIndex": 0, "value": value}}]}


def build():
    # The emitters point up (their +Z turned to +Y), over the front of the bus, which faces the road.
    smoke = {"id": 1130, "name": "BusSmoke", "parent": BUS, "active": False, "position": [0.4, 3.0, -3.0],
             "rotation": [-90, 0, 0], "components": [emitter(
                 rateOverTime=14, angle=16, radius=0.5, lifetimeMin=1.6, lifetimeMax=2.6, speedMin=1.5, speedMax=3,
                 sizeMin=1.0, sizeMax=1.5, sizeOverLifeStart=0.7, sizeOverLifeEnd=3.2,
                 colorStart=[0.25, 0.24, 0.23, 0.7], colorEnd=[0.45, 0.45, 0.45, 0], gravity=[0.4, 0.8, 0], drag=0.4)]}
    fire = {"id": 1131, "name": "BusFire", "parent": BUS, "active": False, "position": [0.4, 2.9, -3.0],
            "rotation": [-90, 0, 0], "components": [emitter(
                rateOverTime=40, angle=12, radius=0.5, lifetimeMin=0.3, lifetimeMax=0.6, speedMin=1.5, speedMax=3.5,
                sizeMin=1.3, sizeMax=1.9, sizeOverLifeStart=1, sizeOverLifeEnd=0.3,
                colorStart=[1, 0.75, 0.25, 0.9], colorEnd=[1, 0.25, 0.05, 0], gravity=[0, 2, 0], blend=1)]}
    watch = {"id": 1132, "name": "BusDamage", "components": [
        {"type": "Trigger", "igniters": {"keys": [-1], "values": [
            {"type": "IgniterVariable", "variable": {"variableType": 0, "global": {"name": "Bus-Life"}}}]},
         "items": [{"option": 0, "conditions": {"ref": 1133}}]},
        {"type": "Conditions", "id": 1133, "clauses": [
            {"type": "Clause", "description": "burning", "conditionsList": below(2.5, 3), "actions": {"ref": 1134}},
            {"type": "Clause", "description": "smoking", "conditionsList": below(5, 2), "actions": {"ref": 1135}}],
         "defaultActions": {"ref": 1136}},
        {"type": "Actions", "id": 1134, "actionsList": {"type": "IActionsList", "actions": [
            set_active(1130, True), set_active(1131, True)]}},
        {"type": "Actions", "id": 1135, "actionsList": {"type": "IActionsList", "actions": [
            set_active(1130, True), set_active(1131, False)]}},
        {"type": "Actions", "id": 1136, "actionsList": {"type": "IActionsList", "actions": [
            set_active(1130, False), set_active(1131, False)]}}]}
    return [smoke, fire, watch]


if __name__ == "__main__":
    write_objects(sys.argv[1], build())
