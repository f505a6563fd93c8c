<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name></name>
    <message id="MachineServicePrice">
        <source>Machine Service Price</source>
        <translation>Prix du service de la machine</translation>
    </message>
    <message id="accessCode">
        <source>Access code</source>
        <translation>Code d'accès</translation>
    </message>
    <message id="active">
        <source>Active</source>
        <translation>Actif</translation>
    </message>
    <message id="activePort">
        <source>Active %1</source>
        <translation>Actif %1</translation>
    </message>
    <message id="activateDeviceAtTheBackend">
        <source>This device is not active: activate it at the backend with the id above</source>
        <translation>Cet appareil n’est pas actif&#xA0;: activez-le sur le backend avec l’identifiant ci-dessus</translation>
    </message>
    <message id="add">
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message id="appName">
        <source>Quillomat</source>
        <translation>Quillomat</translation>
    </message>
    <message id="back">
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message id="baudRate">
        <source>Baud Rate</source>
        <translation>Débit en bauds</translation>
    </message>
    <message id="beforeYouContinueToPaymentPleaseMakeSureYouClosedTheMachineDoor">
        <source>Before you continue to payment please make sure you closed the machine door</source>
        <translation>Avant de passer au paiement, vérifiez que vous avez bien fermé la porte de la machine</translation>
    </message>
    <message id="browser">
        <source>Browser</source>
        <translation>Parcourir</translation>
    </message>
    <message id="chooseStartingModeFirst">
        <source>Choose a machine and a starting mode first</source>
        <translation>Choisissez d'abord une machine et un programme</translation>
    </message>
    <message id="cancel">
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message id="clickToEdit">
        <source>Click to Edit</source>
        <translation>Appuyez pour modifier</translation>
    </message>
    <message id="close">
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message id="closeNotification">
        <source>Close notification</source>
        <translation>Fermer la notification</translation>
    </message>
    <message id="closeTheDoor">
        <source>Close The Door</source>
        <translation>Fermez la porte</translation>
    </message>
    <message id="command">
        <source>Command</source>
        <translation>Lanceur</translation>
    </message>
    <message id="config">
        <source>Config</source>
        <translation>Configuration</translation>
    </message>
    <message id="connectedDevices">
        <source>Connected Devices</source>
        <translation>Appareils connectés</translation>
    </message>
    <message id="contactInformation">
        <source>Contact Information</source>
        <translation>Coordonnées</translation>
    </message>
    <message id="continueStr">
        <source>Continue</source>
        <translation>Continuer</translation>
    </message>
    <message id="copy">
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message id="copyDeviceId">
        <source>Copy Device Id</source>
        <translation>Copier l'identifiant de l'appareil</translation>
    </message>
    <message id="copyLocal">
        <source>Copy Local</source>
        <translation>Copier l'identifiant de l'établissement</translation>
    </message>
    <message id="data">
        <source>Data</source>
        <translation>Données</translation>
    </message>
    <message id="deleteMode">
        <source>Delete mode</source>
        <translation>Supprimer le programme</translation>
    </message>
    <message id="device">
        <source>Device</source>
        <translation>Appareil</translation>
    </message>
    <message id="deviceId">
        <source>Device Id</source>
        <translation>Identifiant de l'appareil</translation>
    </message>
    <message id="deviceName">
        <source>Device Name</source>
        <translation>Nom de l'appareil</translation>
    </message>
    <message id="deviceNotRegistered">
        <source>Device Not Registered</source>
        <translation>Appareil non enregistré</translation>
    </message>
    <message id="deviceSettings">
        <source>Device Settings</source>
        <translation>Paramètres de l'appareil</translation>
    </message>
    <message id="deviceStatus">
        <source>Device Status</source>
        <translation>État de l'appareil</translation>
    </message>
    <message id="done">
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message id="email">
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message id="enter">
        <source>Enter</source>
        <translation>Entrer</translation>
    </message>
    <message id="error">
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message id="errorWith">
        <source>Error: %1</source>
        <translation>Erreur&#xA0;: %1</translation>
    </message>
    <message id="finishTheSetup">
        <source>Finish The Setup</source>
        <translation>Terminez la configuration</translation>
    </message>
    <message id="fullName">
        <source>Full Name</source>
        <translation>Nom complet</translation>
    </message>
    <message id="goToHomePage">
        <source>Go to Home Page</source>
        <translation>Retour à l'accueil</translation>
    </message>
    <message id="inAppExcution">
        <source>In App Execution</source>
        <translation>Exécution dans l'application</translation>
    </message>
    <message id="inAppExcutionDescription">
        <source>This will launch the serial port with the selected mode from within the app</source>
        <translation>Envoie le programme choisi sur le port série depuis l'application elle-même</translation>
    </message>
    <message id="inAppExcutionUsage">
        <source>No need to be set up</source>
        <translation>Aucune configuration nécessaire</translation>
    </message>
    <message id="inactive">
        <source>Inactive</source>
        <translation>Inactif</translation>
    </message>
    <message id="invalidNumber">
        <source>Invalid number: %1</source>
        <translation>Nombre non valide&#xA0;: %1</translation>
    </message>
    <message id="keyboardDelete">
        <source>Delete</source>
        <translation>Effacer</translation>
    </message>
    <message id="keyboardHide">
        <source>Hide keyboard</source>
        <translation>Masquer le clavier</translation>
    </message>
    <message id="keyboardLanguage">
        <source>Keyboard language</source>
        <translation>Langue du clavier</translation>
    </message>
    <message id="keyboardLetters">
        <source>Letters</source>
        <translation>Lettres</translation>
    </message>
    <message id="keyboardShift">
        <source>Shift</source>
        <translation>Majuscule</translation>
    </message>
    <message id="keyboardSpace">
        <source>Space</source>
        <translation>Espace</translation>
    </message>
    <message id="keyboardSymbols">
        <source>Symbols</source>
        <translation>Symboles</translation>
    </message>
    <message id="language">
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message id="laucnhMachinesWith">
        <source>Laucnh Machines With</source>
        <translation>Démarrer les machines avec</translation>
    </message>
    <message id="launchProcesss">
        <source>Launch Process</source>
        <translation>Lancer un processus</translation>
    </message>
    <message id="launchSettingNotStored">
        <source>The launch setting could not be stored: it applies until the console restarts</source>
        <translation>Le réglage de démarrage n'a pas pu être enregistré&#xA0;: il ne s'appliquera que jusqu'au redémarrage de l'appareil</translation>
    </message>
    <message id="launchingMethodDescription">
        <source>This will launch the serial port with the selected mode, by using one of the methods</source>
        <translation>Envoie le programme choisi sur le port série selon l'une de ces méthodes</translation>
    </message>
    <message id="loading">
        <source>Loading</source>
        <translation>Chargement</translation>
    </message>
    <message id="local">
        <source>Local</source>
        <translation>Établissement</translation>
    </message>
    <message id="localAvailableMachines">
        <source>Local Available Machines</source>
        <translation>Machines disponibles</translation>
    </message>
    <message id="localNotSetYet">
        <source>Local not set yet</source>
        <translation>Établissement pas encore défini</translation>
    </message>
    <message id="machine">
        <source>Machine</source>
        <translation>Machine</translation>
    </message>
    <message id="machineLine">
        <source>Machine: %1</source>
        <translation>Machine&#xA0;: %1</translation>
    </message>
    <message id="machineDidNotStart">
        <source>The machine did not start</source>
        <translation>La machine n'a pas démarré</translation>
    </message>
    <message id="machineDoorIsClosedStartNow">
        <source>Machine door is closed, start now</source>
        <translation>La porte est fermée, démarrer maintenant</translation>
    </message>
    <message id="machineStartedWith">
        <source>started passed with: %1</source>
        <translation>Machine démarrée, résultat&#xA0;: %1</translation>
    </message>
    <message id="machineWillStartAutomaticallyAfter">
        <source>Machine will start automatically after [[time]]</source>
        <translation>La machine démarrera automatiquement dans [[time]]</translation>
    </message>
    <message id="makeOrder">
        <source>make an order</source>
        <translation>Passer une commande</translation>
    </message>
    <message id="mode">
        <source>Mode</source>
        <translation>Programme</translation>
    </message>
    <message id="name">
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message id="noRecentOrders">
        <source>No paid orders in the last 7 days</source>
        <translation>Aucune commande payée ces 7&#xA0;derniers jours</translation>
    </message>
    <message id="openYourCameraOrRinvaleAppAndScanTheQRCode">
        <source>Open your camera or Rinvale app and scan the QR Code</source>
        <translation>Ouvrez l'appareil photo ou l'application Rinvale et scannez le code QR</translation>
    </message>
    <message id="optional">
        <source>Optional</source>
        <translation>Facultatif</translation>
    </message>
    <message id="orderCreationFailed">
        <source>We could not create your order</source>
        <translation>Nous n'avons pas pu créer votre commande</translation>
    </message>
    <message id="orderMachineMayBeRunning">
        <source>We cannot tell whether the machine started. Please check it and contact the administrator before paying again.</source>
        <translation>Nous ne savons pas si la machine a démarré. Vérifiez-la et contactez l'administrateur avant de payer à nouveau.</translation>
    </message>
    <message id="orderNotCreated">
        <source>We could not create your order. Please try again.</source>
        <translation>Nous n'avons pas pu créer votre commande. Veuillez réessayer.</translation>
    </message>
    <message id="orderNumber">
        <source>Order Number</source>
        <translation>N° de commande</translation>
    </message>
    <message id="orderNumberLine">
        <source>Order Number: %1</source>
        <translation>N° de commande&#xA0;: %1</translation>
    </message>
    <message id="orderOutcome">
        <source>Outcome</source>
        <translation>Résultat</translation>
    </message>
    <message id="orderOutcomeMayBeRunning">
        <source>Unknown: the machine may be running</source>
        <translation>Inconnu&#xA0;: la machine tourne peut-être</translation>
    </message>
    <message id="orderOutcomeNotStarted">
        <source>Not started</source>
        <translation>Non démarrée</translation>
    </message>
    <message id="orderOutcomeStartFailed">
        <source>Start failed</source>
        <translation>Échec</translation>
    </message>
    <message id="orderOutcomeStarted">
        <source>Started</source>
        <translation>Démarrée</translation>
    </message>
    <message id="orderOutcomeStarting">
        <source>Starting</source>
        <translation>En cours</translation>
    </message>
    <message id="orderPaidAt">
        <source>Paid at</source>
        <translation>Payée le</translation>
    </message>
    <message id="orderPaidBeforeRestart">
        <source>This order was paid. Is it yours? Close the machine door and start it.</source>
        <translation>Cette commande est payée. Est-ce la vôtre&#xA0;? Fermez la porte de la machine et démarrez-la.</translation>
    </message>
    <message id="otherPaidOrders">
        <source>Other paid orders</source>
        <translation>Autres commandes payées</translation>
    </message>
    <message id="pageNotFound">
        <source>Page not found</source>
        <translation>Page introuvable</translation>
    </message>
    <message id="path">
        <source>Path</source>
        <translation>Chemin</translation>
    </message>
    <message id="paymentNotCompleted">
        <source>The payment is not complete</source>
        <translation>Le paiement n'est pas terminé</translation>
    </message>
    <message id="pay">
        <source>Pay</source>
        <translation>Payer</translation>
    </message>
    <message id="payByCash">
        <source>Pay by Cash</source>
        <translation>Payer en espèces</translation>
    </message>
    <message id="payByCreditCard">
        <source>Pay by Credit Card</source>
        <translation>Payer par carte bancaire</translation>
    </message>
    <message id="payByTheMobileApp">
        <source>Pay by the Mobile App</source>
        <translation>Payer avec l'application</translation>
    </message>
    <message id="paymentQrCode">
        <source>Payment QR code</source>
        <translation>Code QR de paiement</translation>
    </message>
    <message id="paymentStatusNotChecked">
        <source>We could not check the payment</source>
        <translation>Nous n'avons pas pu vérifier le paiement</translation>
    </message>
    <message id="phoneNumber">
        <source>Phone Number</source>
        <translation>Numéro de téléphone</translation>
    </message>
    <message id="priceFree">
        <source>FREE</source>
        <translation>GRATUIT</translation>
    </message>
    <message id="priceNotLoaded">
        <source>We could not get the price</source>
        <translation>Nous n'avons pas pu obtenir le prix</translation>
    </message>
    <message id="processOutputCut">
        <source>The output was longer than 64 KiB; the rest was cut</source>
        <translation>La sortie dépassait 64&#xA0;Kio&#xA0;; le reste a été tronqué</translation>
    </message>
    <message id="processId">
        <source>PID %1</source>
        <translation>PID %1</translation>
    </message>
    <message id="processTimedOut">
        <source>The process took too long and was stopped</source>
        <translation>Le processus a pris trop de temps et a été arrêté</translation>
    </message>
    <message id="recentOrders">
        <source>Recent Orders</source>
        <translation>Commandes récentes</translation>
    </message>
    <message id="refresh">
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message id="required">
        <source>Required</source>
        <translation>Obligatoire</translation>
    </message>
    <message id="save">
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message id="scriptExecution">
        <source>Script Execution</source>
        <translation>Exécution par script</translation>
    </message>
    <message id="scriptExecutionArguments">
        <source>Script Execution Arguments</source>
        <translation>Arguments du script</translation>
    </message>
    <message id="scriptExecutionDescription">
        <source>This will launch the serial port with the selected mode from a script that is set outside the app</source>
        <translation>Envoie le programme choisi sur le port série via un script défini en dehors de l'application</translation>
    </message>
    <message id="scriptExecutionExample">
        <source>Script Execution Arguments Example</source>
        <translation>Exemple d'arguments du script</translation>
    </message>
    <message id="scriptExecutionUsage">
        <source>It will excute a script to start the machine, Example: %1</source>
        <translation>Un script sera exécuté pour démarrer la machine. Exemple&#xA0;: %1</translation>
    </message>
    <message id="selectHowYouWannaPay">
        <source>Select how you wanna pay</source>
        <translation>Choisissez votre mode de paiement</translation>
    </message>
    <message id="selectYourLaunchingMode">
        <source>Select your launching mode</source>
        <translation>Choisissez votre programme</translation>
    </message>
    <message id="selectedMachinePrice">
        <source>Selected Machine Price</source>
        <translation>Prix de la machine choisie</translation>
    </message>
    <message id="send">
        <source>Send</source>
        <translation>Envoyer</translation>
    </message>
    <message id="sendingDataTo">
        <source>Sending Data To</source>
        <translation>Envoi des données vers</translation>
    </message>
    <message id="sendingDataToPort">
        <source>Sending Data To: %1</source>
        <translation>Envoi des données vers %1</translation>
    </message>
    <message id="serialTestSucceeded">
        <source>Searial test success with %1</source>
        <translation>Test du port série réussi, résultat&#xA0;: %1</translation>
    </message>
    <message id="serialHasNotBeenSetOnDatabase">
        <source>Serial has not been set on Database</source>
        <translation>Cette machine n'est pas enregistrée dans la base de données</translation>
    </message>
    <message id="serialList">
        <source>Serial List</source>
        <translation>Liste des machines</translation>
    </message>
    <message id="serialPort">
        <source>Serial Port</source>
        <translation>Port série</translation>
    </message>
    <message id="serialPortMode">
        <source>Serial Port Mode</source>
        <translation>Mode du port série</translation>
    </message>
    <message id="serialSavedSuccessfully">
        <source>Serial Saved Successfully</source>
        <translation>Machine enregistrée</translation>
    </message>
    <message id="setOnDatabase">
        <source>Set on Database</source>
        <translation>Enregistrer en base</translation>
    </message>
    <message id="setSerialOnDatabase">
        <source>Set Serial on Database</source>
        <translation>Enregistrer la machine dans la base de données</translation>
    </message>
    <message id="settings">
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message id="startMachine">
        <source>Start Machine</source>
        <translation>Démarrer la machine</translation>
    </message>
    <message id="startMachineNow">
        <source>Start Machine Now</source>
        <translation>Démarrer la machine maintenant</translation>
    </message>
    <message id="startNow">
        <source>Start now</source>
        <translation>Démarrer maintenant</translation>
    </message>
    <message id="startPaidOrderQuestion">
        <source>Start the machine of this paid order now? Make sure nothing runs on the machine and its door is closed.</source>
        <translation>Démarrer maintenant la machine de cette commande payée&#xA0;? Vérifiez qu'elle n'est pas déjà en marche et que sa porte est fermée.</translation>
    </message>
    <message id="startingModes">
        <source>Starting Modes</source>
        <translation>Programmes</translation>
    </message>
    <message id="startingValue">
        <source>Starting Value</source>
        <translation>Valeur de démarrage</translation>
    </message>
    <message id="startingValueLine">
        <source>Starting Value: %1</source>
        <translation>Valeur de démarrage&#xA0;: %1</translation>
    </message>
    <message id="test">
        <source>Test</source>
        <translation>Tester</translation>
    </message>
    <message id="testSendStartedNothing">
        <source>The test send started nothing: the port took no data or the script answered no</source>
        <translation>L'envoi de test n'a rien démarré&#xA0;: le port n'a pris aucune donnée ou le script a répondu non</translation>
    </message>
    <message id="testMode">
        <source>Test Mode</source>
        <translation>Mode test</translation>
    </message>
    <message id="testModeMessage">
        <source>This will launch the serial port with the selected mode</source>
        <translation>Envoie le programme choisi sur le port série</translation>
    </message>
    <message id="testSerialData">
        <source>Test Serial Data</source>
        <translation>Tester l'envoi série</translation>
    </message>
    <message id="textCopied">
        <source>Text Copied to Clipboard</source>
        <translation>Texte copié dans le presse-papiers</translation>
    </message>
    <message id="thankYouForYourPurchaseMessage">
        <source>Thank you for your purchase, your order will start rolling in shortly, please make sure to close the machine door</source>
        <translation>Merci pour votre achat&#xA0;! La machine va bientôt démarrer, pensez à bien fermer sa porte</translation>
    </message>
    <message id="thisDeviceIsConnectedToLivePayment">
        <source>This device is connected to live payment</source>
        <translation>Cet appareil est connecté aux paiements réels</translation>
    </message>
    <message id="thisDeviceIsConnectedToTestPayment">
        <source>This device is connected to test payment</source>
        <translation>Cet appareil est connecté aux paiements de test</translation>
    </message>
    <message id="thisSettingIsSetByAdminAndItIndicatesWetherThePaymentIsLiveOrTest">
        <source>This setting is set by admin and it indicates wether the payment is live or test</source>
        <translation>Ce réglage est défini par l'administrateur et indique si les paiements sont réels ou de test</translation>
    </message>
    <message id="timeToStartYourOrder">
        <source>Time to start your order %1</source>
        <translation>La machine démarre dans %1</translation>
    </message>
    <message id="toAccessThisPagePleaseEnterTheAccessCode">
        <source>To Access this page please enter the access code</source>
        <translation>Pour accéder à cette page, saisissez le code d'accès</translation>
    </message>
    <message id="tryAgain">
        <source>Try Again</source>
        <translation>Réessayer</translation>
    </message>
    <message id="unknownError">
        <source>ERROR</source>
        <translation>ERREUR</translation>
    </message>
    <message id="userNumber">
        <source>User Number</source>
        <translation>Numéro d'utilisateur</translation>
    </message>
    <message id="userNumberDescription">
        <source>This number is on your Rinvale app, it will be used to identify you in the order, just type it here, you can get it by installing the app and logging in</source>
        <translation>Ce numéro figure dans votre application Rinvale et sert à vous identifier dans la commande. Saisissez-le ici&#xA0;; vous l'obtenez en installant l'application et en vous connectant</translation>
    </message>
    <message id="userNumberNotApplied">
        <source>We could not use this user number</source>
        <translation>Nous n'avons pas pu utiliser ce numéro d'utilisateur</translation>
    </message>
    <message id="version">
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message id="versionLine">
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message id="weAreSorryButWeCouldNotStartTheMachinePleaseContactTheAdministratorForAssistance">
        <source>We are sorry but we could not start the machine, please contact the administrator for assistance</source>
        <translation>Nous sommes désolés, la machine n'a pas pu démarrer. Veuillez contacter le responsable</translation>
    </message>
    <message id="yesIHaveClosedTheDoor">
        <source>Yes, I Have Closed The Door</source>
        <translation>Oui, j'ai fermé la porte</translation>
    </message>
</context>
</TS>
