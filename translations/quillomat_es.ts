<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name></name>
    <message id="MachineServicePrice">
        <source>Machine Service Price</source>
        <translation>Precio del servicio de la máquina</translation>
    </message>
    <message id="accessCode">
        <source>Access code</source>
        <translation>Código de acceso</translation>
    </message>
    <message id="active">
        <source>Active</source>
        <translation>Activo</translation>
    </message>
    <message id="activePort">
        <source>Active %1</source>
        <translation>Activo %1</translation>
    </message>
    <message id="activateDeviceAtTheBackend">
        <source>This device is not active: activate it at the backend with the id above</source>
        <translation>Este dispositivo no está activo: actívelo en el backend con el id de arriba</translation>
    </message>
    <message id="add">
        <source>Add</source>
        <translation>Añadir</translation>
    </message>
    <message id="appName">
        <source>Quillomat</source>
        <translation>Quillomat</translation>
    </message>
    <message id="back">
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message id="baudRate">
        <source>Baud Rate</source>
        <translation>Velocidad en baudios</translation>
    </message>
    <message id="beforeYouContinueToPaymentPleaseMakeSureYouClosedTheMachineDoor">
        <source>Before you continue to payment please make sure you closed the machine door</source>
        <translation>Antes de pasar al pago, asegúrese de haber cerrado la puerta de la máquina</translation>
    </message>
    <message id="browser">
        <source>Browser</source>
        <translation>Examinar</translation>
    </message>
    <message id="chooseStartingModeFirst">
        <source>Choose a machine and a starting mode first</source>
        <translation>Elija primero una máquina y un programa</translation>
    </message>
    <message id="cancel">
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message id="clickToEdit">
        <source>Click to Edit</source>
        <translation>Pulse para editar</translation>
    </message>
    <message id="close">
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message id="closeNotification">
        <source>Close notification</source>
        <translation>Cerrar aviso</translation>
    </message>
    <message id="closeTheDoor">
        <source>Close The Door</source>
        <translation>Cierre la puerta</translation>
    </message>
    <message id="command">
        <source>Command</source>
        <translation>Comando</translation>
    </message>
    <message id="config">
        <source>Config</source>
        <translation>Configuración</translation>
    </message>
    <message id="connectedDevices">
        <source>Connected Devices</source>
        <translation>Dispositivos conectados</translation>
    </message>
    <message id="contactInformation">
        <source>Contact Information</source>
        <translation>Datos de contacto</translation>
    </message>
    <message id="continueStr">
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
    <message id="copy">
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message id="copyDeviceId">
        <source>Copy Device Id</source>
        <translation>Copiar ID del dispositivo</translation>
    </message>
    <message id="copyLocal">
        <source>Copy Local</source>
        <translation>Copiar ID del local</translation>
    </message>
    <message id="data">
        <source>Data</source>
        <translation>Datos</translation>
    </message>
    <message id="deleteMode">
        <source>Delete mode</source>
        <translation>Eliminar programa</translation>
    </message>
    <message id="device">
        <source>Device</source>
        <translation>Dispositivo</translation>
    </message>
    <message id="deviceId">
        <source>Device Id</source>
        <translation>ID del dispositivo</translation>
    </message>
    <message id="deviceName">
        <source>Device Name</source>
        <translation>Nombre del dispositivo</translation>
    </message>
    <message id="deviceNotRegistered">
        <source>Device Not Registered</source>
        <translation>Dispositivo no registrado</translation>
    </message>
    <message id="deviceSettings">
        <source>Device Settings</source>
        <translation>Ajustes del dispositivo</translation>
    </message>
    <message id="deviceStatus">
        <source>Device Status</source>
        <translation>Estado del dispositivo</translation>
    </message>
    <message id="done">
        <source>Done</source>
        <translation>Hecho</translation>
    </message>
    <message id="email">
        <source>Email</source>
        <translation>Correo electrónico</translation>
    </message>
    <message id="enter">
        <source>Enter</source>
        <translation>Entrar</translation>
    </message>
    <message id="error">
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message id="errorWith">
        <source>Error: %1</source>
        <translation>Error: %1</translation>
    </message>
    <message id="finishTheSetup">
        <source>Finish The Setup</source>
        <translation>Complete la configuración</translation>
    </message>
    <message id="fullName">
        <source>Full Name</source>
        <translation>Nombre completo</translation>
    </message>
    <message id="goToHomePage">
        <source>Go to Home Page</source>
        <translation>Volver al inicio</translation>
    </message>
    <message id="inAppExcution">
        <source>In App Execution</source>
        <translation>Ejecución en la aplicación</translation>
    </message>
    <message id="inAppExcutionDescription">
        <source>This will launch the serial port with the selected mode from within the app</source>
        <translation>Envía el programa elegido por el puerto serie desde la propia aplicación</translation>
    </message>
    <message id="inAppExcutionUsage">
        <source>No need to be set up</source>
        <translation>No requiere configuración</translation>
    </message>
    <message id="inactive">
        <source>Inactive</source>
        <translation>Inactivo</translation>
    </message>
    <message id="invalidNumber">
        <source>Invalid number: %1</source>
        <translation>Número no válido: %1</translation>
    </message>
    <message id="keyboardDelete">
        <source>Delete</source>
        <translation>Borrar</translation>
    </message>
    <message id="keyboardHide">
        <source>Hide keyboard</source>
        <translation>Ocultar el teclado</translation>
    </message>
    <message id="keyboardLanguage">
        <source>Keyboard language</source>
        <translation>Idioma del teclado</translation>
    </message>
    <message id="keyboardLetters">
        <source>Letters</source>
        <translation>Letras</translation>
    </message>
    <message id="keyboardShift">
        <source>Shift</source>
        <translation>Mayúsculas</translation>
    </message>
    <message id="keyboardSpace">
        <source>Space</source>
        <translation>Espacio</translation>
    </message>
    <message id="keyboardSymbols">
        <source>Symbols</source>
        <translation>Símbolos</translation>
    </message>
    <message id="language">
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message id="laucnhMachinesWith">
        <source>Laucnh Machines With</source>
        <translation>Arrancar las máquinas con</translation>
    </message>
    <message id="launchProcesss">
        <source>Launch Process</source>
        <translation>Lanzar proceso</translation>
    </message>
    <message id="launchSettingNotStored">
        <source>The launch setting could not be stored: it applies until the console restarts</source>
        <translation>No se ha podido guardar el ajuste de arranque: solo se aplicará hasta que se reinicie el dispositivo</translation>
    </message>
    <message id="launchingMethodDescription">
        <source>This will launch the serial port with the selected mode, by using one of the methods</source>
        <translation>Envía el programa elegido por el puerto serie mediante uno de estos métodos</translation>
    </message>
    <message id="loading">
        <source>Loading</source>
        <translation>Cargando</translation>
    </message>
    <message id="local">
        <source>Local</source>
        <translation>Local</translation>
    </message>
    <message id="localAvailableMachines">
        <source>Local Available Machines</source>
        <translation>Máquinas disponibles</translation>
    </message>
    <message id="localNotSetYet">
        <source>Local not set yet</source>
        <translation>Local sin asignar todavía</translation>
    </message>
    <message id="machine">
        <source>Machine</source>
        <translation>Máquina</translation>
    </message>
    <message id="machineLine">
        <source>Machine: %1</source>
        <translation>Máquina: %1</translation>
    </message>
    <message id="machineDidNotStart">
        <source>The machine did not start</source>
        <translation>La máquina no ha arrancado</translation>
    </message>
    <message id="machineDoorIsClosedStartNow">
        <source>Machine door is closed, start now</source>
        <translation>La puerta está cerrada, arrancar ahora</translation>
    </message>
    <message id="machineStartedWith">
        <source>started passed with: %1</source>
        <translation>Máquina arrancada, resultado: %1</translation>
    </message>
    <message id="machineWillStartAutomaticallyAfter">
        <source>Machine will start automatically after [[time]]</source>
        <translation>La máquina arrancará automáticamente en [[time]]</translation>
    </message>
    <message id="makeOrder">
        <source>make an order</source>
        <translation>Hacer un pedido</translation>
    </message>
    <message id="mode">
        <source>Mode</source>
        <translation>Programa</translation>
    </message>
    <message id="name">
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message id="noRecentOrders">
        <source>No paid orders in the last 7 days</source>
        <translation>No hay pedidos pagados en los últimos 7 días</translation>
    </message>
    <message id="openYourCameraOrRinvaleAppAndScanTheQRCode">
        <source>Open your camera or Rinvale app and scan the QR Code</source>
        <translation>Abra la cámara o la app Rinvale y escanee el código QR</translation>
    </message>
    <message id="optional">
        <source>Optional</source>
        <translation>Opcional</translation>
    </message>
    <message id="orderCreationFailed">
        <source>We could not create your order</source>
        <translation>No hemos podido crear su pedido</translation>
    </message>
    <message id="orderMachineMayBeRunning">
        <source>We cannot tell whether the machine started. Please check it and contact the administrator before paying again.</source>
        <translation>No sabemos si la máquina ha arrancado. Compruébela y avise al encargado antes de volver a pagar.</translation>
    </message>
    <message id="orderNotCreated">
        <source>We could not create your order. Please try again.</source>
        <translation>No hemos podido crear su pedido. Inténtelo de nuevo.</translation>
    </message>
    <message id="orderNumber">
        <source>Order Number</source>
        <translation>Número de pedido</translation>
    </message>
    <message id="orderNumberLine">
        <source>Order Number: %1</source>
        <translation>Número de pedido: %1</translation>
    </message>
    <message id="orderOutcome">
        <source>Outcome</source>
        <translation>Resultado</translation>
    </message>
    <message id="orderOutcomeMayBeRunning">
        <source>Unknown: the machine may be running</source>
        <translation>Desconocido: la máquina puede estar en marcha</translation>
    </message>
    <message id="orderOutcomeNotStarted">
        <source>Not started</source>
        <translation>Sin arrancar</translation>
    </message>
    <message id="orderOutcomeStartFailed">
        <source>Start failed</source>
        <translation>Fallo al arrancar</translation>
    </message>
    <message id="orderOutcomeStarted">
        <source>Started</source>
        <translation>Arrancada</translation>
    </message>
    <message id="orderOutcomeStarting">
        <source>Starting</source>
        <translation>Arrancando</translation>
    </message>
    <message id="orderPaidAt">
        <source>Paid at</source>
        <translation>Fecha de pago</translation>
    </message>
    <message id="orderPaidBeforeRestart">
        <source>This order was paid. Is it yours? Close the machine door and start it.</source>
        <translation>Este pedido está pagado. ¿Es suyo? Cierre la puerta de la máquina y arránquela.</translation>
    </message>
    <message id="otherPaidOrders">
        <source>Other paid orders</source>
        <translation>Otros pedidos pagados</translation>
    </message>
    <message id="pageNotFound">
        <source>Page not found</source>
        <translation>Página no encontrada</translation>
    </message>
    <message id="path">
        <source>Path</source>
        <translation>Ruta</translation>
    </message>
    <message id="paymentNotCompleted">
        <source>The payment is not complete</source>
        <translation>El pago no se ha completado</translation>
    </message>
    <message id="pay">
        <source>Pay</source>
        <translation>Pagar</translation>
    </message>
    <message id="payByCash">
        <source>Pay by Cash</source>
        <translation>Pagar en efectivo</translation>
    </message>
    <message id="payByCreditCard">
        <source>Pay by Credit Card</source>
        <translation>Pagar con tarjeta</translation>
    </message>
    <message id="payByTheMobileApp">
        <source>Pay by the Mobile App</source>
        <translation>Pagar con la app</translation>
    </message>
    <message id="paymentQrCode">
        <source>Payment QR code</source>
        <translation>Código QR de pago</translation>
    </message>
    <message id="paymentStatusNotChecked">
        <source>We could not check the payment</source>
        <translation>No hemos podido comprobar el pago</translation>
    </message>
    <message id="phoneNumber">
        <source>Phone Number</source>
        <translation>Número de teléfono</translation>
    </message>
    <message id="priceFree">
        <source>FREE</source>
        <translation>GRATIS</translation>
    </message>
    <message id="priceNotLoaded">
        <source>We could not get the price</source>
        <translation>No hemos podido obtener el precio</translation>
    </message>
    <message id="processOutputCut">
        <source>The output was longer than 64 KiB; the rest was cut</source>
        <translation>La salida superaba los 64 KiB; se ha cortado el resto</translation>
    </message>
    <message id="processId">
        <source>PID %1</source>
        <translation>PID %1</translation>
    </message>
    <message id="processTimedOut">
        <source>The process took too long and was stopped</source>
        <translation>El proceso ha tardado demasiado y se ha detenido</translation>
    </message>
    <message id="recentOrders">
        <source>Recent Orders</source>
        <translation>Pedidos recientes</translation>
    </message>
    <message id="refresh">
        <source>Refresh</source>
        <translation>Actualizar</translation>
    </message>
    <message id="required">
        <source>Required</source>
        <translation>Obligatorio</translation>
    </message>
    <message id="save">
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message id="scriptExecution">
        <source>Script Execution</source>
        <translation>Ejecución por script</translation>
    </message>
    <message id="scriptExecutionArguments">
        <source>Script Execution Arguments</source>
        <translation>Argumentos del script</translation>
    </message>
    <message id="scriptExecutionDescription">
        <source>This will launch the serial port with the selected mode from a script that is set outside the app</source>
        <translation>Envía el programa elegido por el puerto serie mediante un script configurado fuera de la aplicación</translation>
    </message>
    <message id="scriptExecutionExample">
        <source>Script Execution Arguments Example</source>
        <translation>Ejemplo de argumentos del script</translation>
    </message>
    <message id="scriptExecutionUsage">
        <source>It will excute a script to start the machine, Example: %1</source>
        <translation>Se ejecutará un script para arrancar la máquina. Ejemplo: %1</translation>
    </message>
    <message id="selectHowYouWannaPay">
        <source>Select how you wanna pay</source>
        <translation>Elija cómo quiere pagar</translation>
    </message>
    <message id="selectYourLaunchingMode">
        <source>Select your launching mode</source>
        <translation>Elija el programa</translation>
    </message>
    <message id="selectedMachinePrice">
        <source>Selected Machine Price</source>
        <translation>Precio de la máquina elegida</translation>
    </message>
    <message id="send">
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
    <message id="sendingDataTo">
        <source>Sending Data To</source>
        <translation>Enviando datos a</translation>
    </message>
    <message id="sendingDataToPort">
        <source>Sending Data To: %1</source>
        <translation>Enviando datos a %1</translation>
    </message>
    <message id="serialTestSucceeded">
        <source>Searial test success with %1</source>
        <translation>Prueba del puerto serie correcta, resultado: %1</translation>
    </message>
    <message id="serialHasNotBeenSetOnDatabase">
        <source>Serial has not been set on Database</source>
        <translation>Esta máquina no está dada de alta en la base de datos</translation>
    </message>
    <message id="serialList">
        <source>Serial List</source>
        <translation>Lista de máquinas</translation>
    </message>
    <message id="serialPort">
        <source>Serial Port</source>
        <translation>Puerto serie</translation>
    </message>
    <message id="serialPortMode">
        <source>Serial Port Mode</source>
        <translation>Modo del puerto serie</translation>
    </message>
    <message id="serialSavedSuccessfully">
        <source>Serial Saved Successfully</source>
        <translation>Máquina guardada</translation>
    </message>
    <message id="setOnDatabase">
        <source>Set on Database</source>
        <translation>Dar de alta</translation>
    </message>
    <message id="setSerialOnDatabase">
        <source>Set Serial on Database</source>
        <translation>Dar de alta la máquina en la base de datos</translation>
    </message>
    <message id="settings">
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message id="startMachine">
        <source>Start Machine</source>
        <translation>Arrancar máquina</translation>
    </message>
    <message id="startMachineNow">
        <source>Start Machine Now</source>
        <translation>Arrancar la máquina ahora</translation>
    </message>
    <message id="startNow">
        <source>Start now</source>
        <translation>Arrancar ahora</translation>
    </message>
    <message id="startPaidOrderQuestion">
        <source>Start the machine of this paid order now? Make sure nothing runs on the machine and its door is closed.</source>
        <translation>¿Arrancar ahora la máquina de este pedido pagado? Asegúrese de que la máquina no está en marcha y de que su puerta está cerrada.</translation>
    </message>
    <message id="startingModes">
        <source>Starting Modes</source>
        <translation>Programas</translation>
    </message>
    <message id="startingValue">
        <source>Starting Value</source>
        <translation>Valor de arranque</translation>
    </message>
    <message id="startingValueLine">
        <source>Starting Value: %1</source>
        <translation>Valor de arranque: %1</translation>
    </message>
    <message id="test">
        <source>Test</source>
        <translation>Probar</translation>
    </message>
    <message id="testSendStartedNothing">
        <source>The test send started nothing: the port took no data or the script answered no</source>
        <translation>El envío de prueba no ha arrancado nada: el puerto no ha aceptado los datos o el script ha respondido que no</translation>
    </message>
    <message id="testMode">
        <source>Test Mode</source>
        <translation>Modo de prueba</translation>
    </message>
    <message id="testModeMessage">
        <source>This will launch the serial port with the selected mode</source>
        <translation>Envía el programa elegido por el puerto serie</translation>
    </message>
    <message id="testSerialData">
        <source>Test Serial Data</source>
        <translation>Probar envío serie</translation>
    </message>
    <message id="textCopied">
        <source>Text Copied to Clipboard</source>
        <translation>Texto copiado al portapapeles</translation>
    </message>
    <message id="thankYouForYourPurchaseMessage">
        <source>Thank you for your purchase, your order will start rolling in shortly, please make sure to close the machine door</source>
        <translation>Gracias por su compra. La máquina arrancará en breve; asegúrese de haber cerrado su puerta</translation>
    </message>
    <message id="thisDeviceIsConnectedToLivePayment">
        <source>This device is connected to live payment</source>
        <translation>Este dispositivo está conectado a pagos reales</translation>
    </message>
    <message id="thisDeviceIsConnectedToTestPayment">
        <source>This device is connected to test payment</source>
        <translation>Este dispositivo está conectado a pagos de prueba</translation>
    </message>
    <message id="thisSettingIsSetByAdminAndItIndicatesWetherThePaymentIsLiveOrTest">
        <source>This setting is set by admin and it indicates wether the payment is live or test</source>
        <translation>Este ajuste lo fija el administrador e indica si los pagos son reales o de prueba</translation>
    </message>
    <message id="timeToStartYourOrder">
        <source>Time to start your order %1</source>
        <translation>La máquina arranca en %1</translation>
    </message>
    <message id="toAccessThisPagePleaseEnterTheAccessCode">
        <source>To Access this page please enter the access code</source>
        <translation>Para entrar en esta página, introduzca el código de acceso</translation>
    </message>
    <message id="tryAgain">
        <source>Try Again</source>
        <translation>Reintentar</translation>
    </message>
    <message id="unknownError">
        <source>ERROR</source>
        <translation>ERROR</translation>
    </message>
    <message id="userNumber">
        <source>User Number</source>
        <translation>Número de usuario</translation>
    </message>
    <message id="userNumberDescription">
        <source>This number is on your Rinvale app, it will be used to identify you in the order, just type it here, you can get it by installing the app and logging in</source>
        <translation>Este número aparece en su app Rinvale y sirve para identificarle en el pedido. Escríbalo aquí; lo obtiene al instalar la app y acceder a su cuenta</translation>
    </message>
    <message id="userNumberNotApplied">
        <source>We could not use this user number</source>
        <translation>No hemos podido usar este número de usuario</translation>
    </message>
    <message id="version">
        <source>Version</source>
        <translation>Versión</translation>
    </message>
    <message id="versionLine">
        <source>Version %1</source>
        <translation>Versión %1</translation>
    </message>
    <message id="weAreSorryButWeCouldNotStartTheMachinePleaseContactTheAdministratorForAssistance">
        <source>We are sorry but we could not start the machine, please contact the administrator for assistance</source>
        <translation>Lo sentimos, no hemos podido arrancar la máquina. Pida ayuda al encargado</translation>
    </message>
    <message id="yesIHaveClosedTheDoor">
        <source>Yes, I Have Closed The Door</source>
        <translation>Sí, he cerrado la puerta</translation>
    </message>
</context>
</TS>
