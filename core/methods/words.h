// The German words the planners explain their steps with: colours of pieces and centres, directions, moves.
#pragma once

#include <string>

#include "core/cube.h"
#include "core/methods/plan.h"
#include "core/methods/stages.h"

namespace methods {

class Words {
public:
    explicit Words(const FaceColours& colours) : colours_(colours) {}

    // "Grau", the colour of a face's centre as a noun.
    std::string Colour(int face) const {
        std::string n = ColourNameOf(colours_[static_cast<std::size_t>(face)]);
        n[0] = static_cast<char>(n[0] - 'a' + 'A');
        return n;
    }
    // A centre by its colour, after a preposition: "über die graue Mitte" (where to), "über der grauen
    // Mitte", "zur grauen Mitte" (where).
    enum class Case { Accusative, Dative };
    std::string Centre(int face, Case c) const {
        const std::string colour = ColourNameOf(colours_[static_cast<std::size_t>(face)]);
        return c == Case::Accusative ? "die " + colour + "e Mitte" : "der " + colour + "en Mitte";
    }
    // "grauen": as an adjective after "der" or "zur".
    std::string ColourAdjective(int face) const { return std::string(ColourNameOf(colours_[static_cast<std::size_t>(face)])) + "en"; }
    // "Grau-Gelb-Blau": the piece that belongs to a place.
    std::string Corner(int place) const {
        const auto f = CornerFaces(place);
        return Colour(f[0]) + "-" + Colour(f[1]) + "-" + Colour(f[2]);
    }
    std::string Edge(int place) const {
        const auto f = EdgeFaces(place);
        return Colour(f[0]) + "-" + Colour(f[1]);
    }
    // "nach rechts": where a face looks, with face 3 towards the user.
    static const char* Towards(int face) {
        switch (face) {
            case 1: return "nach links";
            case 2: return "nach unten";
            case 3: return "nach vorn";
            case 4: return "nach rechts";
            case 5: return "nach oben";
            default: return "nach hinten";
        }
    }

private:
    FaceColours colours_;
};

}  // namespace methods
