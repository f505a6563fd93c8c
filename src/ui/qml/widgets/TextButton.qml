import Quillomat

// The flat text button of the theme: bold text in the text-button colour, no background.
LookButton {
    look: Theme.textButton
}
